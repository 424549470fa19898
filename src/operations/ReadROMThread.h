// ROM dump: reads the request's `rom_size` bytes of cartridge ROM, bank by
// bank through the 64 KB ROM window, into its `file`.
#pragma once

#include "operations/TransferWorker.h"

class RomRereads;

class ReadROMThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

  protected:
    void run() override;

  private:
    static QString rereads_line(const RomRereads &rereads);
};
