// A reader's drive with a gate: while closed, the next command file waits at
// its creation, so an operation stays running until the test opens it.
#pragma once

#include "support/virtual_host.h"

#include <QSemaphore>

#include <atomic>
#include <memory>

class GatedVolume : public VirtualVolume {
  public:
    explicit GatedVolume(std::shared_ptr<VirtualVolume> inner) : inner_(std::move(inner)) {}
    void close_gate() { closed_ = true; }
    void open_gate()
    {
        closed_ = false;
        gate_.release();
    }
    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        if (closed_)
            gate_.acquire();
        return inner_->create_file(name);
    }
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        return inner_->open_uncached(name);
    }

  private:
    std::shared_ptr<VirtualVolume> inner_;
    std::atomic<bool> closed_{false};
    QSemaphore gate_;
};

// Puts a gate in front of the volume of drive `letter` (a removable drive
// labelled `label`); the gate.
inline std::shared_ptr<GatedVolume> gate_drive(VirtualHost &host, char letter,
                                               std::shared_ptr<VirtualVolume> inner,
                                               const std::string &label = "WSC")
{
    auto gated = std::make_shared<GatedVolume>(std::move(inner));
    host.remove_drive(letter);
    host.add_drive(letter, true, label, gated);
    return gated;
}
