/*
 * Identifies a cartridge from two sources: the identifiers a flash chip gives on command, and two
 * code bytes of the game header. Each function fills a struct owned by the caller, looking its
 * values up in constant tables. The chip detection talks to the cartridge and leaves the last bank
 * selected, while the header decoding works purely on bytes already read.
 */
#include "cartridge_info.h"

#include "cartridge_commands.h"
#include "cartridge_map.h"
#include "channel.h"

#include <cstring>

namespace {

struct KnownChip {
    int32_t manufacturer;
    int32_t device;
    int32_t size;
    FlashSpeed speed;
};

constexpr KnownChip kKnownChips[] = {
    {0x20, 0xCA, 0x400000, kHighSpeed}, {0x20, 0xCB, 0x400000, kHighSpeed},
    {0x20, 0xED, 0x800000, kHighSpeed}, {0x20, 0xFD, 0x800000, kHighSpeed},
    {0x01, 0x7E, 0x800000, kFastSpeed}, {0x04, 0x0C, 0x80000, kLowSpeed},
};

// ROM size code -> bytes; codes past the end are unknown.
constexpr int32_t kRomSizeByCode[] = {
    0x20000,  0x40000,  0x80000,  0x100000, 0x200000,
    0x300000, 0x400000, 0x600000, 0x800000, 0x1000000,
};

struct SaveKind {
    uint8_t code;
    int32_t size;
    int32_t type;
};

constexpr SaveKind kSaveKinds[] = {
    {0x01, 8192, 1},   {0x02, 32768, 1}, {0x03, 131072, 1}, {0x04, 262144, 1},
    {0x05, 524288, 1}, {0x10, 128, 2},   {0x20, 2048, 2},   {0x50, 1024, 2},
};

// The identifier block repeats every 32 bytes in identifier mode; a mask ROM
// shows its data instead, and an empty slot reads all 0x00 or 0xFF.
constexpr int kIdRepeat = 32;
constexpr int kIdCompare = 8;
constexpr int kIdBlock = 1024;
constexpr int kManufacturerAt = 0;
constexpr int kDeviceAt = 2;

constexpr int kLastBank = cartridge::kBankCount - 1;

} // namespace

int detect_flash_chip(FlashInfo *info)
{
    using namespace cartridge;
    // Only this flag is cleared up front: on a return of 0 the other fields keep what the caller
    // had in them.
    info->detected = false;
    write_io(kRomBankRegister, kLastBank);
    write_cartridge_byte(kFlashUnlock1, 0xAA);
    write_cartridge_byte(kFlashUnlock2, 0x55);
    write_cartridge_byte(kFlashUnlock1, 0x90);
    uint8_t block[kIdBlock];
    read_window(kRomWindow, block, kIdBlock);
    // Leaves identifier mode before any check can return; otherwise later reads of the window
    // would give identifiers instead of ROM data.
    write_cartridge_byte(kRomWindow, 0xF0);

    if (std::memcmp(block, block + kIdRepeat, kIdCompare) != 0)
        return 0;
    // Joined low byte first, so 0x20, 0x00 gives 0x0020. An empty slot passes the repeat test
    // above, since constant bytes repeat too, and is turned away here.
    const int first = block[0] | block[1] << 8;
    if (first == 0x0000 || first == 0xFFFF)
        return 0;

    info->detected = true;
    info->size = 0;
    info->speed = kLowSpeed;
    const int32_t manufacturer = block[kManufacturerAt];
    const int32_t device = block[kDeviceAt];
    for (const KnownChip &chip : kKnownChips) {
        if (chip.manufacturer == manufacturer && chip.device == device) {
            info->size = chip.size;
            info->speed = chip.speed;
            return 1;
        }
    }
    info->manufacturer = manufacturer;
    info->device = device;
    return 1;
}

void decode_game_header(const uint8_t *header, GameInfo *info)
{
    const uint8_t rom_code = header[kHeaderRomSizeCode];
    constexpr int kRomCodes = sizeof kRomSizeByCode / sizeof kRomSizeByCode[0];
    // The bound keeps an unknown code from reading past the table: code 2 gives 0x80000 (512 KB),
    // code 10 gives 0.
    info->rom_size = rom_code < kRomCodes ? kRomSizeByCode[rom_code] : 0;

    info->save_size = 0;
    info->save_type = 0;
    // A code without a row leaves the zeros set above; 0x10 gives 128 bytes of type 2.
    for (const SaveKind &kind : kSaveKinds) {
        if (kind.code == header[kHeaderSaveTypeCode]) {
            info->save_size = kind.size;
            info->save_type = kind.type;
        }
    }
}
