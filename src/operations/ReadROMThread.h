// ROM dump: reads the request's `rom_size` bytes of cartridge ROM, bank by
// bank through the 64 KB ROM window, into its `file`.
#pragma once

#include "operations/TransferWorker.h"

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
    std::atomic<bool> past_header_{false};
};
