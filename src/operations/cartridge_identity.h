// What Info reads of a cartridge: the flash chip of a rewritable cartridge
// and the ROM's footer with the game header. Info's steps on the reader:
// find it, initialise it, ask the flash chip and read the header.
#pragma once

#include "checks/game_info.h"
#include "device/flash_chip.h"
#include "operations/cartridge_reach.h"
#include "operations/outcome.h"

#include <cstdint>

struct CartridgeIdentity {
    Reached reached;             // whether the reader could be used
    bool flash_answered = false; // a flash chip answered; `flash` says which
    FlashInfo flash;
    GameInfo game; // rom_size 0 when the ROM size code is unknown
    // The last 16 bytes of the ROM (from 0xFFFF0): the start-up jump, then
    // the game header from 0xFFFF6 with its checksum.
    uint8_t footer[kFooterBytes] = {};
    const uint8_t *header() const { return footer + kHeaderInFooter; }
};

// Info's steps; Reason::None when the header was read. A failure is
// NoReader, InBootloader, ReaderInUse, InitFailed or NoResponse (the chip
// may have answered before the header read failed).
Reason read_cartridge_identity(ReaderSession &session, CartridgeIdentity *identity);
