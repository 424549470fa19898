// Save memory write: writes `file_name` into SRAM page by page through the
// save window and, with `verify`, reads every page back and compares. A file
// larger than the cartridge's save memory is refused unless the user allowed
// it, and with `backup` the save memory is first copied into the user's data
// folder.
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
    // The RAM SIZE chosen: the save memory's size when the cartridge's
    // header declares none.
    int32_t ram_size = 0;
    // The user confirmed writing a file larger than the save memory.
    bool allow_oversize = false;
    // Copy the save memory to a timestamped file before writing.
    bool backup = false;

  protected:
    void run() override;

  private:
    // The save memory's size: the header's, or `ram_size` when it declares
    // none. -1 after the failure ending.
    int save_memory_size();
    // Reads `size` bytes of save memory into a new file in the backup
    // folder and names it in the console; false after the failure ending.
    bool back_up_save(int size);
};
