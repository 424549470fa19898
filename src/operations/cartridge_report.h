// Info's steps on the reader: find it, initialise it, ask the flash chip
// and read the game header. The caller words the outcome.
#pragma once

#include "cartridge_info.h"

#include <cstdint>

enum class ReportStatus {
    Ok,
    NoReader,   // no reader drive found
    InitFailed, // the init command was not taken
    NoResponse, // the header could not be read
};

struct CartridgeReport {
    bool flash_answered = false; // a flash chip answered; `flash` says which
    FlashInfo flash;
    GameInfo game;           // rom_size 0 when the ROM size code is unknown
    uint8_t header[10] = {}; // the game header, address 0xFFFF6 on
};

ReportStatus read_cartridge_report(CartridgeReport *report);
