// Command sectors as the reader receives them. This parser is the device's
// own and deliberately shares nothing with the program's channel code.
//
//   byte  0       marker 0x5A
//   byte  1       class: 0x0A application, 0x00 blank programming chunk,
//                 0xF0 bootloader channel
//   byte  2       opcode
//   bytes 3-6     address, little-endian
//   bytes 7-8     length, little-endian
//   bytes 9-509   payload (the bootloader block write's data starts at 12)
//   bytes 510-511 CRC-16/XMODEM of bytes 0-509, high byte first
#pragma once

#include <cstddef>
#include <cstdint>

namespace reader_sector {

constexpr size_t kSize = 512;
constexpr uint8_t kMarker = 0x5A;
constexpr size_t kClass = 1;
constexpr size_t kOpcode = 2;
constexpr size_t kAddress = 3;
constexpr size_t kLength = 7;
constexpr size_t kPayload = 9;
constexpr size_t kBootloaderData = 12;
constexpr size_t kCheck = 510;

constexpr uint8_t kClassApplication = 0x0A;
constexpr uint8_t kClassBlankChunk = 0x00;
constexpr uint8_t kClassBootloader = 0xF0;

// CRC-16/XMODEM: polynomial 0x1021, initial 0, no reflection, no final XOR
// ("123456789" gives 0x31C3). The model makes its table from the bitwise
// rule itself rather than sharing the program's.
uint16_t crc16_xmodem(const uint8_t *data, size_t length);

// Stamps the marker and check bytes into a 512-byte sector, as a host would.
void frame(uint8_t *sector);

struct Header {
    uint8_t klass;
    uint8_t opcode;
    uint32_t address;
    uint16_t length;
};

enum class Framing { Ok, BadMarker, BadCheck };

// Whether a 512-byte sector carries a valid marker and check bytes.
Framing check_framing(const uint8_t *sector);
Header header(const uint8_t *sector);

} // namespace reader_sector
