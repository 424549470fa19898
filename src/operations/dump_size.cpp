/*
 * Decides whether a dump must ask about its size, from the larger of header and data.
 */
#include "operations/dump_size.h"

#include "operations/setting_tables.h"

#include <algorithm>

namespace {

// The ROM SIZE choice that holds `bytes`: the smallest not below it.
const SettingChoice *rom_size_holding(int32_t bytes)
{
    // The first match is the smallest only while kRomSizes rises.
    for (const SettingChoice &row : kRomSizes)
        if (row.value >= bytes)
            return &row;
    return nullptr;
}

} // namespace

std::optional<DumpSizeQuestion> dump_size_question(int32_t header, int32_t data, int32_t chosen)
{
    const int32_t holds = std::max(header, data);
    const SettingChoice *whole = rom_size_holding(holds);
    if (holds <= chosen || !whole || !rom_size_holding(chosen))
        return std::nullopt;
    // A data end short of the header's size is raised to it.
    return DumpSizeQuestion{header, std::max(data, header), chosen, whole->value};
}
