#include "device/flash_chip.h"

#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"

#include <cstring>

namespace {

// The identifier block repeats every 32 bytes in identifier mode; a mask ROM
// shows its data instead, and an empty slot reads all 0x00 or 0xFF.
constexpr int kIdRepeat = 32;
constexpr int kIdCompare = 8;
constexpr int kIdBlock = 1024;
constexpr int kManufacturerAt = 0;
constexpr int kDeviceAt = 2;

constexpr int kLastBank = cartridge::kBankCount - 1;

} // namespace

int detect_flash_chip(ReaderSession &session, FlashInfo *info)
{
    using namespace cartridge;
    info->detected = false;
    // Every step is sent even after one failed, so the chip is never left
    // in identifier mode by this function.
    bool answered = write_io(session, kRomBankRegister, kLastBank) != 0;
    answered &= write_cartridge_byte(session, kFlashUnlock1, 0xAA) != 0;
    answered &= write_cartridge_byte(session, kFlashUnlock2, 0x55) != 0;
    answered &= write_cartridge_byte(session, kFlashUnlock1, 0x90) != 0;
    uint8_t block[kIdBlock];
    answered &= read_window(session, kRomWindow, block, kIdBlock) != 0;
    answered &= write_cartridge_byte(session, kRomWindow, 0xF0) != 0;
    if (!answered)
        return -1;

    if (std::memcmp(block, block + kIdRepeat, kIdCompare) != 0)
        return 0;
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
