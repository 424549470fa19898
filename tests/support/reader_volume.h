// The in-process front end: the reader's drive as a volume of the
// program's virtual host. CMD.CMD is buffered while it is written and handed
// to the reader when it is closed; the other files are read straight from
// the reader, so nothing is ever cached.
//
//   auto reader = std::make_shared<VirtualReader>(options, clock);
//   host.add_drive('E', true, "WSC", std::make_shared<ReaderVolume>(reader));
#pragma once

#include "support/virtual_host.h"
#include "virtual-reader/virtual_reader.h"

#include <atomic>
#include <memory>

class ReaderVolume : public VirtualVolume {
  public:
    explicit ReaderVolume(std::shared_ptr<VirtualReader> reader) : reader_(std::move(reader)) {}

    std::unique_ptr<HostFile> create_file(const std::string &name) override;
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override;
    // The reader's files are there unless it is restarting.
    bool has_file(const std::string &name) override;

    // Reads of the identification block: one per look at the reader (a
    // discovery, the status line's identification).
    int identification_reads() const { return identification_reads_->load(); }

  private:
    std::shared_ptr<VirtualReader> reader_;
    std::shared_ptr<std::atomic<int>> identification_reads_ = std::make_shared<std::atomic<int>>(0);
};
