// ROM dump: reads `rom_size` bytes of cartridge ROM, bank by bank through the
// 64 KB ROM window, into `file_name`.
#pragma once

#include "DumpCheck.h"
#include "TransferWorker.h"

#include <cstdint>

class RomRereads;

class ReadROMThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

    // Set by the panel before start(); run() only reads them.
    QString file_name;
    int32_t rom_size = 0;
    CheckOptions check_options;

  protected:
    void run() override;

  private:
    static QString rereads_line(const RomRereads &rereads);
};
