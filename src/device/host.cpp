#include "device/host.h"

namespace {

class HeldFlag : public VolumeLock {
  public:
    explicit HeldFlag(std::shared_ptr<std::atomic<bool>> held) : held_(std::move(held)) {}
    ~HeldFlag() override { held_->store(false); }

  private:
    std::shared_ptr<std::atomic<bool>> held_;
};

} // namespace

std::unique_ptr<VolumeLock> HostVolume::try_lock(std::string * /*problem*/)
{
    if (held_->exchange(true))
        return nullptr;
    return std::make_unique<HeldFlag>(held_);
}
