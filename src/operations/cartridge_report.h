// Info's steps on the reader: find it, initialise it, ask the flash chip
// and read the game header. The caller words the outcome.
#pragma once

#include "checks/game_info.h"
#include "device/flash_chip.h"

#include <cstdint>
#include <string>

enum class ReportStatus {
    Ok,
    NoReader,     // no reader drive found
    InBootloader, // none but a reader left in its bootloader (`bootloader_drive`)
    InUse,        // another user (program) holds the reader
    Unlockable,   // the reader's lock cannot be taken (`lock_problem`)
    InitFailed,   // the init command was not taken
    NoResponse,   // the header could not be read
};

struct CartridgeReport {
    bool flash_answered = false; // a flash chip answered; `flash` says which
    FlashInfo flash;
    GameInfo game; // rom_size 0 when the ROM size code is unknown
    // The last 16 bytes of the ROM (from 0xFFFF0): the start-up jump, then
    // the game header from 0xFFFF6 with its checksum.
    uint8_t footer[16] = {};
    const uint8_t *header() const { return footer + 6; }
    char bootloader_drive = 0; // InBootloader: the reader's drive letter
    std::string lock_problem;  // Unlockable: why, in the system's words
};

// With `with_chip` false the flash chip is left alone: the header only, as a
// dump looks at it before it starts.
ReportStatus read_cartridge_report(ReaderSession &session, CartridgeReport *report,
                                   bool with_chip = true);
