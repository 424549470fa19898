// Flash programming: detects the flash chip, erases it, programs the
// request's `file` into the top banks (where a dump reads it back) and, with
// `verify`, reads every block back and compares. A request that does not
// `program` only compares the image with the cartridge: nothing is erased
// or written. With `flash_answer`, the run asks once it knows the chip and
// the cartridge's header, before the erase: Cancel leaves the cartridge as
// it was, "Dump it first" copies the whole chip into the data folder's
// rom-backups before erasing. A cancel before the erase leaves the cartridge
// untouched; the erase itself cannot be stopped, so a cancel during it ends
// the run before anything is programmed.
#pragma once

#include "operations/TransferWorker.h"
#include "operations/run_questions.h"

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
    // Asks the user before erasing `chip` for an image of `size` bytes;
    // false after an ending (Cancel, no answer, a failed backup).
    bool confirm_erase(const FlashInfo &chip, int size);
    // Reads the whole chip, twice, into a new file of the rom-backups
    // folder; false after an ending (nothing erased).
    bool back_up_chip(const FlashQuestion &question);
    // Chip erase and the wait for its end; false after the failure ending.
    bool erase_chip(const Stopwatch &phase);
};
