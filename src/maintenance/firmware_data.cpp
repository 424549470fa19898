// The data files are generated; tests/maintenance/firmware_data_test.cpp
// checks them value by value against the firmware model, so a short file
// (zero-filled here) or a stale one fails there.
#include "firmware_data.h"

const uint8_t firmware_image[firmware::kImageSize] = {
#include "firmware_image.inc"
};

const uint16_t bootloader_checksums[firmware::kBootloaderBlocks] = {
#include "bootloader_checksums.inc"
};

const uint16_t bank_checksums[firmware::kBanks] = {
#include "bank_checksums.inc"
};
