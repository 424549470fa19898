#include "maintenance/bootloader_commands.h"

#include "device/channel.h"
#include "device/command_sector.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// Bootloader-channel opcodes (class byte 0xF0).
enum Opcode : uint8_t {
    kReadDeviceKey = sector::kReadDeviceKey,
    kReboot = 0x07,
    kInit = 0x0A,
    kErasePage = 0xE0,
    kReadChecksum = 0xE2,
    kWriteBlock = 0xE4,
    kFinish = 0xFF,
};

// The block write carries its data from byte 12, not 9; bytes 9-11 stay 0.
constexpr int kWritePayload = 12;
constexpr int kWritePiece = 256;
// The data takes bytes 12 to 267; reaching sector::kCheck would overwrite the field there.
static_assert(kWritePayload + kWritePiece <= sector::kCheck, "a piece fits its sector");

// bl_reboot's flags byte.
constexpr uint8_t kRebootToBootloader = 0x01;

constexpr int kChecksumSize = 2;

int send_one(ReaderSession &session, CommandSector s)
{
    return send_command_sectors(session, s.data(), kSectorSize);
}

std::string reply_path(const ReaderSession &session)
{
    return std::string(1, session.letter()) + ":\\H-DRIVER.DMP";
}

} // namespace

int bl_reboot(ReaderSession &session, uint8_t flags)
{
    CommandSector s = make_sector(sector::kBootloader, kReboot);
    if (flags & kRebootToBootloader)
        s[sector::kAddress + 1] = 1;
    return send_one(session, s);
}

int bl_finish(ReaderSession &session)
{
    return send_one(session, make_sector(sector::kBootloader, kFinish));
}

int bl_init(ReaderSession &session)
{
    return send_one(session, make_sector(sector::kBootloader, kInit));
}

int bl_erase_page(ReaderSession &session, uint32_t address)
{
    return send_one(session, make_sector(sector::kBootloader, kErasePage, address));
}

uint16_t bl_read_checksum(ReaderSession &session, uint32_t address)
{
    // Without the request the reply file would still hold an earlier
    // checksum, which could pass for the expected one.
    if (send_one(session, make_sector(sector::kBootloader, kReadChecksum, address)) == 0)
        return 0;
    uint8_t value[kChecksumSize] = {};
    if (read_maintenance_reply(session, reply_path(session).c_str(), value, kChecksumSize, 0) == 0)
        return 0;
    return static_cast<uint16_t>(value[0] | value[1] << 8);
}

int bl_write_block(ReaderSession &session, uint32_t address, const uint8_t *data, int length)
{
    if (length < 0 || length % kWritePiece != 0 || (length > 0 && !data))
        return 0;
    const int count = length / kWritePiece;
    std::unique_ptr<uint8_t[]> sectors(new (std::nothrow)
                                           uint8_t[static_cast<size_t>(count) * kSectorSize]);
    if (!sectors)
        return 0;
    for (int k = 0; k < count; ++k) {
        const CommandSector s =
            make_sector(sector::kBootloader, kWriteBlock, address + k * kWritePiece, kWritePiece);
        uint8_t *out = sectors.get() + k * kSectorSize;
        std::memcpy(out, s.data(), kSectorSize);
        std::memcpy(out + kWritePayload, data + k * kWritePiece, kWritePiece);
    }
    return send_command_sectors(session, sectors.get(), count * kSectorSize);
}

bool bl_read_device_key(ReaderSession &session, uint8_t *dest, int count)
{
    if (!dest || count < 0)
        return false;
    if (send_one(session, make_sector(sector::kBootloader, kReadDeviceKey)) == 0)
        return false;
    return read_maintenance_reply(session, reply_path(session).c_str(), dest, count, 0) != 0;
}
