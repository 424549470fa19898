// A synthetic homebrew-style ROM image (no game content of anyone's) whose
// last 16 bytes are a valid footer:
//   +0 far jump 0xEA to F000:0000 (the last bank's start), +5 maintenance 0x00,
//   +6 publisher, +7 colour flag, +8 game id, +9 version,
//   +10 ROM size code, +11 save type code, +12 flags (16-bit ROM bus),
//   +13 mapper, +14..+15 checksum: 16-bit sum of every other byte of the
//   image, low byte first.
#pragma once

#include <cstdint>
#include <vector>

namespace sample_rom {

constexpr uint8_t kDefaultSizeCode = 2; // 4 Mb
constexpr uint8_t kDefaultSaveCode = 2; // 32 KB SRAM

// Image bytes for a ROM size code (0-9); empty for an unknown code.
std::vector<uint8_t> generate(uint8_t size_code = kDefaultSizeCode,
                              uint8_t save_code = kDefaultSaveCode);
// An image of `banks` banks of 64 KB (1 to 256) whose header gives
// `size_code` whatever size that is, as homebrew tools write them: a 64 KB
// game, a 512 KB image with the 256 KB code. Empty for another bank count.
std::vector<uint8_t> generate_banks(uint32_t banks, uint8_t size_code,
                                    uint8_t save_code = kDefaultSaveCode);
// Size in bytes for a ROM size code; 0 when unknown.
uint32_t rom_size(uint8_t size_code);

} // namespace sample_rom
