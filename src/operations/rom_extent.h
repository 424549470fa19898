// Where a cartridge's ROM data ends, looked for beyond the size its header
// gives: homebrew tools write wrong size codes, and a dump at the header's
// size can leave the game out. A ROM of N banks sits in the top N of the 256
// bank numbers; below it a mask ROM's address decoding mirrors it, and a
// flash chip reads blank (0xFF) below the image it was programmed with and
// mirrors itself below its own size. So the region the size found so far
// is doubled while the lowest bank of the doubled region holds data: a bank
// that reads blank, or the same as the bank it would mirror, ends it. Each
// doubling reads one bank, and the first also the bank it is compared with.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

struct RomExtent {
    int32_t size = 0;   // bytes of ROM data: the header's size, or more
    int banks_read = 0; // 64 KB banks read to find it
};

// Reads 64 KB of ROM bank `bank` (0-255) into `dest`; false when the reader
// did not answer.
using BankRead = std::function<bool(int bank, uint8_t *dest)>;

// The extent of a ROM whose header gives `header_size` bytes (a whole number
// of banks); none when a read failed.
std::optional<RomExtent> find_rom_extent(int32_t header_size, const BankRead &read_bank);
