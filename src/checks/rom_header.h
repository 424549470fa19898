// The 16-byte footer that ends every WonderSwan ROM image: a far jump to the
// start-up code, then the game header and its checksum.
//   +0 jump opcode 0xEA, +1..+2 offset, +3..+4 segment, +5 maintenance byte,
//   +6 publisher, +7 colour flag, +8 game number, +9 version,
//   +10 ROM size code, +11 save type code, +12 flags, +13 mapper,
//   +14..+15 checksum, low byte first: the 16-bit sum of every byte of the
//   image except these two. Homebrew tools often leave it 0x0000.
// The bits' meanings and their sources: header_codes.h.
#pragma once

#include "checks/header_codes.h"

#include <cstddef>
#include <cstdint>

namespace checks {

constexpr size_t kFooterSize = 16;

enum class ChecksumState {
    Match,    // stored sum equals a computed one
    Mismatch, // stored sum is set and differs from each
    NotSet,   // stored sum is 0x0000
};

struct RomHeader {
    bool far_jump = false; // +0 is the far jump opcode
    uint8_t jump_opcode = 0;
    uint16_t start_offset = 0, start_segment = 0;
    uint8_t maintenance = 0;
    bool skips_splash = false;  // maintenance bit 7
    bool start_refused = false; // maintenance bits 0-3 not all zero
    uint8_t publisher = 0;
    bool colour = false; // colour flag bit 0: made for the colour model
    uint8_t colour_raw = 0;
    uint8_t game_number = 0;
    uint8_t version = 0;
    bool eeprom_writable = false; // version bit 7
    uint8_t rom_size_code = 0;
    uint8_t save_code = 0;
    uint8_t flags = 0;
    bool vertical = false;   // flags bit 0: the game is held upright
    int rom_bus_width = 8;   // flags bit 2: 16, else 8 bits
    int rom_wait_states = 0; // flags bit 3: 1, else 0
    uint8_t mapper = 0;
    const MapperCode *mapper_code = nullptr; // null when unknown
    uint16_t stored_checksum = 0;

    uint32_t rom_size = 0;  // bytes, from the ROM size code; 0 when unknown
    uint32_t save_size = 0; // bytes, from the save code; 0 for none or unknown
    SaveType save_type = kSaveNone;
    bool save_code_known = false; // 0x00 (none) or a code of the table
};

// Decodes the last kFooterSize bytes of an image.
RomHeader decode_footer(const uint8_t *footer);

// ROM bytes for a size code, 0 when unknown; save bytes and kind for a save
// code (0 and None for none or unknown), and whether the code is known.
uint32_t rom_size_for_code(uint8_t code);
bool save_for_code(uint8_t code, uint32_t &size, SaveType &kind);

// The 16-bit sum that the footer stores, over a whole image in memory.
uint16_t image_checksum(const uint8_t *image, size_t size);

} // namespace checks
