// Save memory write: writes `file_name` into SRAM page by page through the
// save window and, with `verify`, reads every page back and compares.
#pragma once

#include "TransferWorker.h"

#include <cstdint>

class WriteRamThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

    // Set by the panel before start(); run() only reads them.
    QString file_name;
    bool verify = false;
    int32_t file_size = 0;

  protected:
    void run() override;
};
