// Flash programming: detects the flash chip, erases it, programs the
// request's `file` into the top banks (where a dump reads it back) and, with
// `verify`, reads every block back and compares. A request that does not
// `program` only compares the image with the cartridge: nothing is erased
// or written. A cancel before the erase leaves the cartridge untouched; the
// erase itself cannot be stopped, so a cancel during it ends the run before
// anything is programmed.
#pragma once

#include "operations/TransferWorker.h"

class Stopwatch;

class WriteFlashThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

  protected:
    void run() override;

  private:
    // Detection, chip erase and programming; false after an ending.
    bool program_image(const uint8_t *image, int size);
    // Chip erase and the wait for its end; false after the failure ending.
    bool erase_chip(const Stopwatch &phase);
};
