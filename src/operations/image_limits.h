// What a ROM image file must be to stand for a cartridge's ROM, for the
// front ends that refuse a file before any reader is reached.
#pragma once

#include "device/cartridge_map.h"

#include <cstdint>

// The largest image a cartridge's 256 banks of 64 KB hold.
constexpr int64_t kLargestRomImage = cartridge::kMaxRomSize;
// The number of 64 KB blocks of an image of `size` bytes.
constexpr int64_t rom_image_blocks(int64_t size)
{
    return size / cartridge::kBlockSize;
}

// An image of 1 to 256 whole blocks: what a flash of it programs, bank by bank.
constexpr bool whole_block_rom_image(int64_t size)
{
    return size > 0 && size <= kLargestRomImage && size % cartridge::kBlockSize == 0;
}
