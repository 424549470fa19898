// Identification of a cartridge: the flash chip of a rewritable cartridge
// and the two codes of the game header that the settings follow.
#pragma once

#include "cartridge_tables.h"
#include "reader_session.h"

#include <cstdint>

struct FlashInfo {
    int32_t size = 0;         // bytes; 0 for a chip not in the known-chip table
    int32_t speed = 0;        // a FlashSpeed
    int32_t manufacturer = 0; // kept only for a chip not in the table
    int32_t device = 0;       // kept only for a chip not in the table
    bool detected = false;    // a flash chip answered the identifier read
};

struct GameInfo {
    int32_t rom_size = 0;  // bytes; 0 when the ROM size code is unknown
    int32_t save_size = 0; // bytes; 0 for none
    SaveType save_type = kSaveNone;
};

// Header byte positions, counted from the header's start (0xFFFF6).
constexpr int kHeaderRomSizeCode = 4;
constexpr int kHeaderSaveTypeCode = 5;

// Puts the chip of bank 255 into identifier mode, reads the identifiers and
// returns the chip to reading. 1 when a flash chip answered, 0 when none
// did, -1 when the reader itself did not answer.
int detect_flash_chip(ReaderSession &session, FlashInfo *info);
// Decodes the ROM size and save type codes; `header` points at the byte of
// address 0xFFFF6.
void decode_game_header(const uint8_t *header, GameInfo *info);
