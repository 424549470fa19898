// Save memory read: copies `save_size` bytes of SRAM, page by page through
// the save window, into `file_name`. Only SRAM is supported.
#pragma once

#include "DumpCheck.h"
#include "TransferWorker.h"

#include <cstdint>

class ReadRamThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

    // Set by the panel before start(); run() only reads them.
    QString file_name;
    int32_t save_size = 0;
    int32_t save_type = 0;
    CheckOptions check_options;
    // Each page read twice and compared (see read_save_page).
    bool read_twice = false;

  protected:
    void run() override;
};
