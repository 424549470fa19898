// The known flash chips checked whole, row by row (each failure names its
// row), and detected row by row through detect_flash_chip against a virtual
// reader holding that chip. The expected values are written out here, apart
// from the table, so that a changed size or class shows.
#include "device/channel.h"
#include "device/flash_chip.h"
#include "support/reader_rig.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

TEST(FlashChips, KnownChipsAreWholeBanksOfAKnownClassWithoutRepeats)
{
    std::set<std::pair<int, int>> ids;
    for (std::size_t i = 0; i < kKnownChips.size(); ++i) {
        SCOPED_TRACE(row_name("kKnownChips", i));
        const KnownChip &chip = kKnownChips[i];
        EXPECT_TRUE(ids.insert({chip.manufacturer, chip.device}).second) << "repeated identifiers";
        EXPECT_GT(chip.size, 0);
        EXPECT_EQ(chip.size % kTableBank, 0);
        EXPECT_LE(chip.size, kTableMaxRom);
        EXPECT_TRUE(chip.speed == kLowSpeed || chip.speed == kHighSpeed ||
                    chip.speed == kFastSpeed);
    }
}

struct ChipCase {
    uint8_t manufacturer;
    uint8_t device;
    int32_t size; // 0: not a known chip
    FlashSpeed speed;
};

class ChipDetection : public ::testing::TestWithParam<ChipCase> {};

TEST_P(ChipDetection, ReaderWithTheChipGivesItsSizeAndClass)
{
    const ChipCase c = GetParam();
    ReaderOptions options;
    options.cartridge.kind = RomKind::Flash;
    options.cartridge.manufacturer = c.manufacturer;
    options.cartridge.device = c.device;
    options.cartridge.rom.assign(kTableBank, 0x00);
    ReaderRig rig(options);
    ReaderSession session(rig.setup());
    ASSERT_TRUE(find_reader(session, "WSC"));

    FlashInfo flash;
    ASSERT_EQ(detect_flash_chip(session, &flash), 1);
    EXPECT_TRUE(flash.detected);
    EXPECT_EQ(flash.size, c.size);
    EXPECT_EQ(flash.speed, c.speed);
    if (c.size == 0) {
        EXPECT_EQ(flash.manufacturer, c.manufacturer);
        EXPECT_EQ(flash.device, c.device);
    }
}

const ChipCase kChipCases[] = {
    {0x20, 0xCA, 4194304, kHighSpeed}, {0x20, 0xCB, 4194304, kHighSpeed},
    {0x20, 0xED, 8388608, kHighSpeed}, {0x20, 0xFD, 8388608, kHighSpeed},
    {0x01, 0x7E, 8388608, kFastSpeed}, {0x04, 0x0C, 524288, kLowSpeed},
    {0x89, 0x7E, 0, kLowSpeed},
};
INSTANTIATE_TEST_SUITE_P(EveryChip, ChipDetection, ::testing::ValuesIn(kChipCases));

// A row added to the table needs its case above.
TEST(FlashChips, EveryRowHasADetectionCase)
{
    std::size_t known = 0;
    for (const ChipCase &c : kChipCases)
        known += c.size != 0;
    EXPECT_EQ(known, kKnownChips.size());
}
