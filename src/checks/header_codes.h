// What the game header's ROM-size and save codes mean, as data. Every row is
// walked by a self-check test; add a code here and nowhere else. Plain data,
// so the image checks and the reader operations share it.
#pragma once

#include <array>
#include <cstdint>

// Kinds of save memory. The values are those of the RAM TYPE choices, and
// the order is that of their labels.
enum SaveType : int32_t { kSaveNone = 0, kSaveSram = 1, kSaveEeprom = 2 };

// The header's ROM size code; codes past the last row are unknown.
struct RomSizeCode {
    uint8_t code;
    int32_t size; // bytes
};

inline constexpr std::array<RomSizeCode, 10> kRomSizeCodes{{
    {0x00, 0x20000},
    {0x01, 0x40000},
    {0x02, 0x80000},
    {0x03, 0x100000},
    {0x04, 0x200000},
    {0x05, 0x300000},
    {0x06, 0x400000},
    {0x07, 0x600000},
    {0x08, 0x800000},
    {0x09, 0x1000000},
}};

// The header's save code; a code in no row means no save memory.
struct SaveCode {
    uint8_t code;
    int32_t size; // bytes
    SaveType type;
};

inline constexpr std::array<SaveCode, 8> kSaveCodes{{
    {0x01, 8192, kSaveSram},
    {0x02, 32768, kSaveSram},
    {0x03, 131072, kSaveSram},
    {0x04, 262144, kSaveSram},
    {0x05, 524288, kSaveSram},
    {0x10, 128, kSaveEeprom},
    {0x20, 2048, kSaveEeprom},
    {0x50, 1024, kSaveEeprom},
}};
