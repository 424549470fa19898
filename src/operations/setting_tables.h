// The choices of the settings group as data: each row is an item of a choice
// list (index = position), the value the operations need and the item text.
#pragma once

#include "checks/header_codes.h"

#include <array>
#include <cstdint>

struct SettingChoice {
    int32_t index;
    int32_t value;     // a size in bytes, or a code
    const char *label; // at most 15 characters, shown untranslated
};

// ROM sizes; "Mb" is megabit, the value is bytes.
inline constexpr std::array<SettingChoice, 6> kRomSizes{{
    {0, 0x80000, "4 Mb"},
    {1, 0x100000, "8 Mb"},
    {2, 0x200000, "16 Mb"},
    {3, 0x400000, "32 Mb"},
    {4, 0x800000, "64 Mb"},
    {5, 0x1000000, "128 Mb"},
}};

inline constexpr std::array<SettingChoice, 5> kSramSizes{{
    {0, 0x2000, "64 Kbit"},
    {1, 0x8000, "256 Kbit"},
    {2, 0x20000, "1 Mbit"},
    {3, 0x40000, "2 Mbit"},
    {4, 0x80000, "4 Mbit"},
}};

inline constexpr std::array<SettingChoice, 3> kEepromSizes{{
    {0, 0x80, "1 Kbit"},
    {1, 0x400, "8 Kbit"},
    {2, 0x800, "16 Kbit"},
}};

// Save memory types; the value is the SaveType the operations use, and the
// label is also the Info report's name for it.
inline constexpr std::array<SettingChoice, 3> kRamTypes{{
    {0, kSaveNone, "NONE"},
    {1, kSaveSram, "SRAM"},
    {2, kSaveEeprom, "EEP"},
}};

inline constexpr std::array<SettingChoice, 2> kBurnTypes{{
    {0, 0, "STABLE"},
    {1, 1, "FAST"},
}};
