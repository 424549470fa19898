// What one run of an operation is asked to do. The window fills it from its
// settings, the command line from its options, tests from a builder; each
// operation reads the fields it needs and nothing else.
#pragma once

#include "checks/header_codes.h"
#include "operations/DumpCheck.h"
#include "operations/dump_size.h"
#include "operations/run_questions.h"

#include <QString>

#include <cstdint>

struct OperationRequest {
    // Dump and save read: the output; flash and save write: the input.
    QString file;
    // Flash and save write: the file's size when it was chosen (a file that
    // changed since is refused).
    int32_t file_size = 0;
    int32_t rom_size = 0; // dump: bytes to read
    // Save read: bytes to read. Save write: the RAM SIZE chosen, taken as
    // the save memory's size when the header declares none (0: none).
    int32_t ram_size = 0;
    int32_t ram_type = kSaveNone; // save read: only SRAM is read
    // Dump and save read: the size (and save type) come from the cartridge
    // header, read in the same session, instead of the fields above.
    bool size_from_header = false;
    // Dump: asked, once the header is read, when it gives more than
    // `rom_size` (empty: the dump goes as asked).
    DumpSizeAnswer dump_size;
    // Flash: asked, once the chip and the cartridge's header are known,
    // before the erase (empty: the run erases without asking).
    FlashAnswerFn flash_answer;
    bool stable = true;          // flash: the slow, safe programming command
    bool verify = false;         // flash, save write: read back and compare
    bool program = true;         // flash: false compares only (nothing is erased or written)
    bool allow_oversize = false; // save write: the user allowed a file larger than the memory
    bool backup = false;         // save write: copy the save memory first
    bool read_twice = false;     // save read: every page read twice and compared
    CheckOptions checks;         // dump, save read: the checks and the report
};
