// What the self-checks of the program's tables share: the bounds every size
// row keeps (whole 64 KB banks, at most the 256 banks the reader reaches),
// written out apart from the program's own constants, and a row's name for
// the failure it shows in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t kTableBank = 0x10000;
constexpr int32_t kTableMaxRom = 256 * kTableBank;

inline std::string row_name(const char *table, std::size_t row)
{
    return std::string(table) + " row " + std::to_string(row);
}
