// The command sector: the unit of every command sent to the reader, through
// CMD.CMD. One command may span several sectors, each complete in itself.
//
//    0     1       2        3 .. 6        7 .. 8      9 ........ 509   510  511
//  +----+-------+--------+-------------+-----------+----------------+----+----+
//  | 5A | class | opcode | address     | length    | arguments and  | check   |
//  |    |       |        | u32, LE     | u16, LE   | payload        | CRC hi lo|
//  +----+-------+--------+-------------+-----------+----------------+----+----+
//
// The check is CRC-16/XMODEM of bytes 0-509, stored high byte first (the only
// big-endian field). Every byte a command does not set is 0. Builders leave
// the marker and the check alone; send_command_sectors() stamps them.
#pragma once

#include "device/crc16_xmodem.h"

#include <array>
#include <cstdint>

constexpr int kSectorSize = 512;

namespace sector {
constexpr int kMarker = 0;
constexpr int kClass = 1;
constexpr int kOpcode = 2;
constexpr int kAddress = 3;
constexpr int kLength = 7;
constexpr int kPayload = 9;
constexpr int kCheck = 510;

constexpr uint8_t kMarkerValue = 0x5A;

// Class bytes.
constexpr uint8_t kApplication = 0x0A;
constexpr uint8_t kBootloader = 0xF0;
// A programming chunk whose bytes are all 0xFF.
constexpr uint8_t kBlankChunk = 0x00;

// The device key read belongs to the bootloader channel but is also sent by
// the application side.
constexpr uint8_t kReadDeviceKey = 0x04;
} // namespace sector

using CommandSector = std::array<uint8_t, kSectorSize>;
static_assert(sizeof(CommandSector) == kSectorSize, "a command sector is 512 bytes");
static_assert(sector::kCheck + 2 == kSectorSize, "the check closes the sector");

inline void put_le16(uint8_t *at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline void put_le32(uint8_t *at, uint32_t value)
{
    put_le16(at, value);
    put_le16(at + 2, value >> 16);
}

// A cleared sector with class, opcode, address and length filled in.
inline CommandSector make_sector(uint8_t cls, uint8_t opcode, uint32_t address = 0,
                                 uint32_t length = 0)
{
    CommandSector s{};
    s[sector::kClass] = cls;
    s[sector::kOpcode] = opcode;
    put_le32(&s[sector::kAddress], address);
    put_le16(&s[sector::kLength], length);
    return s;
}

inline void put_check(uint8_t *s, uint16_t crc)
{
    s[sector::kCheck] = static_cast<uint8_t>(crc >> 8);
    s[sector::kCheck + 1] = static_cast<uint8_t>(crc);
}

// Stamps the marker and the check into one sector.
inline void stamp_sector(uint8_t *s)
{
    s[sector::kMarker] = sector::kMarkerValue;
    put_check(s, crc16_xmodem(s, sector::kCheck));
}

// Stamps `count` consecutive sectors. Each check is the same byte-at-a-time
// table walk as stamp_sector's; four sectors are walked side by side so that
// the processor overlaps their lookups (a 64 KB block is 132 sectors).
inline void stamp_sectors(uint8_t *sectors, int count)
{
    constexpr int kSideBySide = 4;
    int first = 0;
    for (; first + kSideBySide <= count; first += kSideBySide) {
        uint8_t *s[kSideBySide];
        uint16_t crc[kSideBySide];
        for (int k = 0; k < kSideBySide; ++k) {
            s[k] = sectors + static_cast<size_t>(first + k) * kSectorSize;
            s[k][sector::kMarker] = sector::kMarkerValue;
            crc[k] = kCrc16XmodemInit;
        }
        for (int i = 0; i < sector::kCheck; ++i)
            for (int k = 0; k < kSideBySide; ++k)
                crc[k] = crc16_xmodem_update(crc[k], s[k][i]);
        for (int k = 0; k < kSideBySide; ++k)
            put_check(s[k], crc[k]);
    }
    for (; first < count; ++first)
        stamp_sector(sectors + static_cast<size_t>(first) * kSectorSize);
}
