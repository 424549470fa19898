// The two codes of the game header that the settings follow: the ROM size
// and the save memory, decoded with the header code tables.
#pragma once

#include "checks/header_codes.h"

#include <cstdint>

struct GameInfo {
    int32_t rom_size = 0;  // bytes; 0 when the ROM size code is unknown
    int32_t save_size = 0; // bytes; 0 for none
    SaveType save_type = kSaveNone;
};

// Header byte positions, counted from the header's start (0xFFFF6).
constexpr int kHeaderRomSizeCode = 4;
constexpr int kHeaderSaveTypeCode = 5;

// Decodes the ROM size and save type codes; `header` points at the byte of
// address 0xFFFF6.
void decode_game_header(const uint8_t *header, GameInfo *info);
