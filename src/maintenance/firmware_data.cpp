// The data files are generated; tests/maintenance/firmware_data_test.cpp
// checks them value by value against the firmware model, so a short file
// (zero-filled here) or a stale one fails there.
#include "maintenance/firmware_data.h"

const uint8_t firmware_image[firmware::kImageSize] = {
#include "maintenance/firmware_image.inc"
};

const uint16_t bootloader_checksums[firmware::kBootloaderBlocks] = {
#include "maintenance/bootloader_checksums.inc"
};

const uint16_t bank_checksums[firmware::kBanks] = {
#include "maintenance/bank_checksums.inc"
};
