// Save memory read: copies the request's `ram_size` bytes of SRAM, page by
// page through the save window, into its `file`. Only SRAM is supported.
#pragma once

#include "operations/TransferWorker.h"

class ReadRamThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

  protected:
    void run() override;
};
