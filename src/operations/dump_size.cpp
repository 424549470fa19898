#include "operations/dump_size.h"

#include "operations/setting_tables.h"

namespace {

// The ROM SIZE choice that holds `bytes`: the smallest not below it.
const SettingChoice *rom_size_holding(int32_t bytes)
{
    for (const SettingChoice &row : kRomSizes)
        if (row.value >= bytes)
            return &row;
    return nullptr;
}

} // namespace

std::optional<DumpSizeQuestion> dump_size_question(int32_t header, int32_t chosen)
{
    const SettingChoice *whole = rom_size_holding(header);
    if (header <= chosen || !whole || !rom_size_holding(chosen))
        return std::nullopt;
    return DumpSizeQuestion{header, chosen, whole->value};
}
