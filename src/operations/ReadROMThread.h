// ROM dump: reads the request's `rom_size` bytes of cartridge ROM, bank by
// bank through the 64 KB ROM window, into its `file`.
#pragma once

#include "operations/TransferWorker.h"

#include <optional>

class RomRereads;

class ReadROMThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

    // Held while it reads the header it asks about, a dump has written
    // nothing yet and is left to end on its own.
    bool may_be_left() const override { return !past_header_; }

  protected:
    void run() override;

  private:
    static QString rereads_line(const RomRereads &rereads);
    // The header's steps before a dump reads: the header, where the data
    // ends, and the front end's answer when the cartridge holds more than
    // `chosen`. The bytes to dump (0: the user called it off), or none
    // after the failure ending.
    std::optional<int32_t> size_from_cartridge(int32_t chosen);
    std::atomic<bool> past_header_{false};
};
