// Flash programming: detects the flash chip, erases it, programs
// `file_name` into the top banks (where a dump reads it back) and, with
// `verify`, reads every block back and compares.
#pragma once

#include "TransferWorker.h"

#include <cstdint>

class Stopwatch;

class WriteFlashThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

    // Set by the panel before start(); run() only reads them.
    QString file_name;
    bool verify = false;
    bool stable = true;
    int32_t file_size = 0;

  protected:
    void run() override;

  private:
    // Chip erase and the wait for its end; false after the failure ending.
    bool erase_chip(const Stopwatch &phase);
};
