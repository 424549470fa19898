// A synthetic homebrew-style ROM image (no game content of anyone's) with a
// valid game header in its last 10 bytes:
//   +0 publisher, +1 colour flag, +2 game id, +3 version,
//   +4 ROM size code, +5 save type code, +6 flags, +7 mapper,
//   +8..+9 checksum: 16-bit sum of every other byte of the image, low byte first.
#pragma once

#include <cstdint>
#include <vector>

namespace sample_rom {

constexpr uint8_t kDefaultSizeCode = 2; // 4 Mb
constexpr uint8_t kDefaultSaveCode = 2; // 32 KB SRAM

// Image bytes for a ROM size code (0-9); empty for an unknown code.
std::vector<uint8_t> generate(uint8_t size_code = kDefaultSizeCode,
                              uint8_t save_code = kDefaultSaveCode);
// Size in bytes for a ROM size code; 0 when unknown.
uint32_t rom_size(uint8_t size_code);

} // namespace sample_rom
