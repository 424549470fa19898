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

#include "crc16_xmodem.h"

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
inline CommandSector make_sector(uint8_t cls, uint8_t opcode, uint32_t address = 0, uint32_t length = 0)
{
    CommandSector s{};
    s[sector::kClass] = cls;
    s[sector::kOpcode] = opcode;
    put_le32(&s[sector::kAddress], address);
    put_le16(&s[sector::kLength], length);
    return s;
}

// Stamps the marker and the check into one sector.
inline void stamp_sector(uint8_t *s)
{
    s[sector::kMarker] = sector::kMarkerValue;
    const uint16_t crc = crc16_xmodem(s, sector::kCheck);
    s[sector::kCheck] = static_cast<uint8_t>(crc >> 8);
    s[sector::kCheck + 1] = static_cast<uint8_t>(crc);
}
