/*
 * Translates the header's ROM size and save codes into byte counts and a save type by table
 * lookup.
 */
#include "checks/game_info.h"

#include "checks/rom_header.h"

void decode_game_header(const uint8_t *header, GameInfo *info)
{
    info->rom_size = int32_t(checks::rom_size_for_code(header[kHeaderRomSizeCode]));
    uint32_t save_size = 0;
    checks::save_for_code(header[kHeaderSaveTypeCode], save_size, info->save_type);
    info->save_size = int32_t(save_size);
}
