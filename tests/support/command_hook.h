// A reader's drive that calls the test back after each command file it
// hands on, on the run's own thread and before the run's next step: to
// cancel (or do anything else) at an exact point of a run.
#pragma once

#include "support/virtual_host.h"

#include <functional>
#include <memory>
#include <string>

class HookedVolume : public VirtualVolume {
  public:
    HookedVolume(std::shared_ptr<VirtualVolume> inner, std::function<void()> after_command)
        : inner_(std::move(inner)), after_command_(std::move(after_command))
    {
    }
    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        std::unique_ptr<HostFile> file = inner_->create_file(name);
        if (!file)
            return nullptr;
        return std::make_unique<File>(std::move(file), after_command_);
    }
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        return inner_->open_uncached(name);
    }

  private:
    class File : public HostFile {
      public:
        File(std::unique_ptr<HostFile> inner, std::function<void()> after_close)
            : inner_(std::move(inner)), after_close_(std::move(after_close))
        {
        }
        ~File() override { close(); }
        int64_t write(const void *data, int64_t count) override
        {
            return inner_->write(data, count);
        }
        bool seek(uint32_t offset) override { return inner_->seek(offset); }
        int64_t read(void *data, int64_t count) override { return inner_->read(data, count); }
        bool close() override
        {
            if (closed_)
                return true;
            closed_ = true;
            const bool closed = inner_->close();
            after_close_();
            return closed;
        }

      private:
        std::unique_ptr<HostFile> inner_;
        std::function<void()> after_close_;
        bool closed_ = false;
    };

    std::shared_ptr<VirtualVolume> inner_;
    std::function<void()> after_command_;
};

// Puts the hook in front of the volume of drive `letter` (a removable drive
// labelled `label`).
inline void hook_drive(VirtualHost &host, char letter, std::shared_ptr<VirtualVolume> inner,
                       std::function<void()> after_command, const std::string &label = "WSC")
{
    host.remove_drive(letter);
    host.add_drive(letter, true, label,
                   std::make_shared<HookedVolume>(std::move(inner), std::move(after_command)));
}
