// The firmware the program carries for the reader, and the checksums the
// reader reports for it. Generated from the virtual reader's firmware model
// (scripts/generate-firmware-tables.sh); the reader is never asked to
// compute anything beyond these per-block checksums.
#pragma once

#include <cstdint>

namespace firmware {

constexpr int kBlockSize = 1024;
constexpr int kBootloaderBlocks = 4;
constexpr int kBanks = 20;
constexpr int kImageSize = kBanks * kBlockSize;
// Where the blocks live in the reader's own address space.
constexpr uint32_t kBootloaderAddress = 0x8000000;
constexpr uint32_t kBankAddress = 0x8004000;

} // namespace firmware

// Bank n is bytes 1024 n .. 1024 n + 1023, written at kBankAddress + 1024 n
// (an update sends a copy keyed with the reader's device key).
extern const uint8_t firmware_image[firmware::kImageSize];
// What the checksum command reports for each block of a supported bootloader.
extern const uint16_t bootloader_checksums[firmware::kBootloaderBlocks];
// What the checksum command reports for bank n once it holds the image's bank n.
extern const uint16_t bank_checksums[firmware::kBanks];
