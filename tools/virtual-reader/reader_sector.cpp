#include "reader_sector.h"

#include <array>

namespace reader_sector {

namespace {

// The register after shifting `byte` in bit by bit from 0: the definition.
uint16_t crc_of_byte(uint8_t byte)
{
    uint16_t crc = uint16_t(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    return crc;
}

// Every sector goes through here: one lookup per byte instead of eight
// shifts, from a table made of the bitwise rule above.
const std::array<uint16_t, 256> &byte_table()
{
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = crc_of_byte(uint8_t(b));
        return t;
    }();
    return table;
}

} // namespace

uint16_t crc16_xmodem(const uint8_t *data, size_t length)
{
    const std::array<uint16_t, 256> &table = byte_table();
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i)
        crc = uint16_t(crc << 8 ^ table[(crc >> 8 ^ data[i]) & 0xFF]);
    return crc;
}

void frame(uint8_t *sector)
{
    sector[0] = kMarker;
    const uint16_t crc = crc16_xmodem(sector, kCheck);
    sector[kCheck] = uint8_t(crc >> 8);
    sector[kCheck + 1] = uint8_t(crc);
}

Framing check_framing(const uint8_t *sector)
{
    if (sector[0] != kMarker)
        return Framing::BadMarker;
    const uint16_t crc = crc16_xmodem(sector, kCheck);
    if (sector[kCheck] != uint8_t(crc >> 8) || sector[kCheck + 1] != uint8_t(crc))
        return Framing::BadCheck;
    return Framing::Ok;
}

Header header(const uint8_t *sector)
{
    Header h;
    h.klass = sector[kClass];
    h.opcode = sector[kOpcode];
    h.address = uint32_t(sector[kAddress]) | uint32_t(sector[kAddress + 1]) << 8 |
                uint32_t(sector[kAddress + 2]) << 16 | uint32_t(sector[kAddress + 3]) << 24;
    h.length = uint16_t(sector[kLength] | sector[kLength + 1] << 8);
    return h;
}

} // namespace reader_sector
