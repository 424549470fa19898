// CRC-16/XMODEM (also known as CRC-16/ACORN, CRC-16/LTE, CRC-16/V-41-MSB,
// XMODEM, ZMODEM): polynomial 0x1021, initial value 0x0000, input and output
// not reflected, no final XOR. Check value for "123456789": 0x31C3.
// It guards every command sector sent to the reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr uint16_t kCrc16XmodemPolynomial = 0x1021;
constexpr uint16_t kCrc16XmodemInit = 0x0000;

// The standard byte-at-a-time table, built by the compiler.
constexpr std::array<uint16_t, 256> make_crc16_xmodem_table()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ kCrc16XmodemPolynomial
                                                       : crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrc16XmodemTable = make_crc16_xmodem_table();

// One byte into the register, from the table.
constexpr uint16_t crc16_xmodem_update(uint16_t crc, uint8_t byte)
{
    return static_cast<uint16_t>((crc << 8) ^ kCrc16XmodemTable[(crc >> 8) ^ byte]);
}

constexpr uint16_t crc16_xmodem(const uint8_t *data, size_t length)
{
    uint16_t crc = kCrc16XmodemInit;
    for (size_t i = 0; i < length; ++i)
        crc = crc16_xmodem_update(crc, data[i]);
    return crc;
}

namespace crc16_xmodem_check {
constexpr uint8_t kDigits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
static_assert(crc16_xmodem(kDigits, sizeof kDigits) == 0x31C3, "CRC-16/XMODEM check value");
} // namespace crc16_xmodem_check
