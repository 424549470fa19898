// What the game header's codes and bits mean, as data. Every row is walked
// by a self-check test; add a code here and nowhere else. Plain data, so the
// image checks and the reader operations share it. Where each meaning comes
// from (the public hardware documentation, emulators, the homebrew
// toolchain) and where they disagree: tests/checks/header_sources.md.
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

// The mapper byte (after the save code): the cartridge's mapper chip; the
// emulators take a real-time clock to be there with the 2003 chip.
struct MapperCode {
    uint8_t code;
    const char *chip; // "2001"
    bool rtc;
};

inline constexpr std::array<MapperCode, 2> kMapperCodes{{
    {0x00, "2001", false},
    {0x01, "2003", true},
}};

// Bits of the footer's single bytes.
inline constexpr uint8_t kFarJumpOpcode = 0xEA;  // +0: how the console enters the game
inline constexpr uint8_t kSkipsSplash = 0x80;    // maintenance: colour boot splash skipped
inline constexpr uint8_t kMustBeZero = 0x0F;     // maintenance: set, the console will not start
inline constexpr uint8_t kEepromWritable = 0x80; // version: internal EEPROM left writable
inline constexpr uint8_t kVertical = 0x01;       // flags: held upright
inline constexpr uint8_t kRomBus16 = 0x04;       // flags: 16-bit ROM bus, else 8-bit
inline constexpr uint8_t kRomWait = 0x08;        // flags: one ROM wait state, else none
