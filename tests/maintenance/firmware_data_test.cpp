// The carried firmware image and its checksum tables agree with the reader
// model they were generated from (scripts/generate-firmware-tables.sh).
#include "maintenance/firmware_data.h"
#include "virtual-reader/reader_firmware.h"

#include <gtest/gtest.h>

#include <vector>

namespace fw = reader_firmware;

namespace {

TEST(FirmwareData, ImageIsTheModelsNewestFirmware)
{
    const std::vector<uint8_t> image(firmware_image, firmware_image + firmware::kImageSize);
    EXPECT_TRUE(fw::image_valid(image));
    EXPECT_EQ(fw::image_identification(image), fw::kNewestIdentification);
    EXPECT_EQ(image, fw::build_image(fw::kNewestIdentification));
}

TEST(FirmwareData, BankChecksumsAreThoseOfTheImage)
{
    for (int n = 0; n < firmware::kBanks; ++n)
        EXPECT_EQ(bank_checksums[n], fw::block_checksum(firmware_image + n * firmware::kBlockSize))
            << "bank " << n;
}

TEST(FirmwareData, BootloaderChecksumsAreThoseOfTheModelsBootloader)
{
    const std::vector<uint8_t> bootloader = fw::bootloader();
    ASSERT_EQ(bootloader.size(), size_t(firmware::kBootloaderBlocks * firmware::kBlockSize));
    for (int i = 0; i < firmware::kBootloaderBlocks; ++i)
        EXPECT_EQ(bootloader_checksums[i],
                  fw::block_checksum(bootloader.data() + i * firmware::kBlockSize))
            << "block " << i;
}

// An unreadable reply gives checksum 0; no expected value may be 0, or a
// lost reply would pass for a right block.
TEST(FirmwareData, NoExpectedChecksumIsZero)
{
    for (uint16_t sum : bootloader_checksums)
        EXPECT_NE(sum, 0);
    for (uint16_t sum : bank_checksums)
        EXPECT_NE(sum, 0);
}

TEST(FirmwareData, AddressesAreTheModels)
{
    EXPECT_EQ(firmware::kBootloaderAddress, fw::kBootloaderAddress);
    EXPECT_EQ(firmware::kBankAddress, fw::kFirmwareAddress);
    EXPECT_EQ(firmware::kBanks, fw::kFirmwareBanks);
    EXPECT_EQ(firmware::kBootloaderBlocks, fw::kBootloaderBlocks);
}

} // namespace
