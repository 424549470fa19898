// Save memory write: writes the request's `file` into SRAM page by page
// through the save window and, with `verify`, reads every page back and
// compares. A file larger than the cartridge's save memory (as the header
// or the user names it, else as the cartridge answers) is refused unless the
// user allowed it, and with `backup` the save memory is first copied into
// the user's data folder. A cancel before the first page is written leaves
// the save memory as it was.
#pragma once

#include "operations/TransferWorker.h"

#include <cstdint>
#include <vector>

class WriteRamThread : public TransferWorker {
    Q_OBJECT
  public:
    using TransferWorker::TransferWorker;

  protected:
    void run() override;

  private:
    // The save memory's size: the header's, or the request's `ram_size`
    // when it declares none; 0 when neither names one. -1 after the failure
    // ending.
    int save_memory_size();
    // Reads `size` bytes of save memory into `save` and into a new file in
    // the backup folder, and names it in the console; a page that reads as
    // the same page of `file` (`file_size` bytes) is read once. False after
    // an ending (a cancel included).
    bool back_up_save(int size, const uint8_t *file, int file_size, std::vector<uint8_t> *save);
    // Whether `file_size` bytes fit the save memory the cartridge answers
    // to; a file that does not is refused unless the user allowed it.
    // `known` (or null) holds the save memory's first `file_size` bytes as
    // the backup read them. False after an ending.
    bool fits_answered_memory(int file_size, const uint8_t *known);
};
