// The reader's own flash as its bootloader channel addresses it, and the
// rules the model applies to it. The program's carried firmware image and
// its two checksum tables are generated from these (wsc-firmware-tool).
//
//   0x8000000  bootloader, 4 blocks of 1024 bytes (fixed content)
//   0x8004000  firmware, 20 banks of 1024 bytes
//
// Firmware image (20480 bytes):
//   bytes 0-7          magic "WSCVRFW1"
//   bytes 8-23         identification text, NUL-padded (at most 15 chars)
//   bytes 24-20477     filler derived from the identification, so that two
//                      versions differ in every bank
//   bytes 20478-20479  image sum: 16-bit sum of bytes 0-20477, low byte first
// An image is valid when its magic and image sum are right.
//
// Block checksum (what the checksum command reports for 1024 bytes): start
// at 0; for each byte b, rotate the 16-bit sum left by one bit, then add b.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace reader_firmware {

constexpr uint32_t kBlockSize = 1024;
constexpr uint32_t kBootloaderAddress = 0x8000000;
constexpr int kBootloaderBlocks = 4;
constexpr uint32_t kFirmwareAddress = 0x8004000;
constexpr int kFirmwareBanks = 20;
constexpr size_t kImageSize = kFirmwareBanks * kBlockSize;
constexpr size_t kIdentificationSize = 16;

constexpr const char *kBootloaderIdentification = "BOOT_WSC300";
constexpr const char *kNewestIdentification = "WSC_PCB02_FW301";

uint16_t block_checksum(const uint8_t *data, size_t length = kBlockSize);

// The 4096 bytes of the model's bootloader.
std::vector<uint8_t> bootloader();
// A valid firmware image carrying `identification`.
std::vector<uint8_t> build_image(const std::string &identification);
bool image_valid(const std::vector<uint8_t> &image);
// The identification text an image carries (up to its first NUL).
std::string image_identification(const std::vector<uint8_t> &image);

} // namespace reader_firmware
