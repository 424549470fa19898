/*
 * Stamps, checks and decodes command sectors. header() validates nothing, so check_framing()
 * belongs before it when the bytes come from elsewhere.
 */
#include "sector.h"

namespace sector
{

uint16_t crc16_xmodem(const uint8_t *data, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        // The byte enters at the top of the register: from 0, a byte of 0x01 shifts up to 0x8000
        // and the eighth step gives 0x1021.
        crc ^= uint16_t(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

void frame(uint8_t *sector)
{
    sector[0] = kMarker;
    // The marker must already be in place, since the CRC covers it.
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
    // Widening first keeps the shift by 24 out of the sign bit of int.
    h.address = uint32_t(sector[kAddress]) | uint32_t(sector[kAddress + 1]) << 8 |
                uint32_t(sector[kAddress + 2]) << 16 | uint32_t(sector[kAddress + 3]) << 24;
    h.length = uint16_t(sector[kLength] | sector[kLength + 1] << 8);
    return h;
}

} // namespace sector
