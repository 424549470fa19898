// The identification tables checked whole, row by row (each failure names
// its row), and decoded row by row: the header codes through
// decode_game_header, the chips through detect_flash_chip against a virtual
// reader holding that chip. The expected values are written out here, apart
// from the tables, so that a changed size or class shows.
#include "cartridge_info.h"
#include "cartridge_tables.h"
#include "channel.h"
#include "reader_rig.h"
#include "setting_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

// Sizes are in bytes. 256 banks of 65,536 make 16,777,216, the largest size in kRomCases.
constexpr int32_t kBank = 0x10000;
constexpr int32_t kMaxRom = 256 * kBank;

std::string row_name(const char *table, std::size_t row)
{
    return std::string(table) + " row " + std::to_string(row);
}

// Looks the size up in the list belonging to its RAM type. A type other than kSaveSram is searched
// among the EEPROM sizes, so the type itself needs a check of its own. The inner lambda is generic
// so that it accepts both tables.
bool offered(const SaveCode &save)
{
    const auto offers = [&](const auto &choices) {
        for (const SettingChoice &choice : choices)
            if (choice.value == save.size)
                return true;
        return false;
    };
    return save.type == kSaveSram ? offers(kSramSizes) : offers(kEepromSizes);
}

} // namespace

TEST(CartridgeTables, KnownChipsAreWholeBanksOfAKnownClassWithoutRepeats)
{
    // The pair is the key, since one manufacturer appears with several devices. insert() reports
    // false for a pair already present.
    std::set<std::pair<int, int>> ids;
    for (std::size_t i = 0; i < kKnownChips.size(); ++i) {
        SCOPED_TRACE(row_name("kKnownChips", i));
        const KnownChip &chip = kKnownChips[i];
        EXPECT_TRUE(ids.insert({chip.manufacturer, chip.device}).second) << "repeated identifiers";
        // Needed beside the bank check, because 0 is also a multiple of kBank. A size of 0 is what
        // detection gives for an unknown chip.
        EXPECT_GT(chip.size, 0);
        EXPECT_EQ(chip.size % kBank, 0);
        EXPECT_LE(chip.size, kMaxRom);
        EXPECT_TRUE(chip.speed == kLowSpeed || chip.speed == kHighSpeed ||
                    chip.speed == kFastSpeed);
    }
}

TEST(CartridgeTables, RomSizeCodesCountUpFromZeroWithGrowingWholeBanks)
{
    for (std::size_t i = 0; i < kRomSizeCodes.size(); ++i) {
        SCOPED_TRACE(row_name("kRomSizeCodes", i));
        const RomSizeCode &row = kRomSizeCodes[i];
        // Each code equals its row's position, so a gap, a repeat or a swapped row fails here.
        EXPECT_EQ(row.code, i);
        EXPECT_EQ(row.size % kBank, 0);
        EXPECT_LE(row.size, kMaxRom);
        // The first row has no predecessor, and i - 1 would wrap around for an unsigned 0.
        if (i > 0) {
            EXPECT_GT(row.size, kRomSizeCodes[i - 1].size);
        }
    }
}

TEST(CartridgeTables, SaveCodesAreUniqueAndOfferedByTheSettings)
{
    std::set<int> codes;
    for (std::size_t i = 0; i < kSaveCodes.size(); ++i) {
        SCOPED_TRACE(row_name("kSaveCodes", i));
        const SaveCode &row = kSaveCodes[i];
        EXPECT_TRUE(codes.insert(row.code).second) << "repeated code";
        EXPECT_NE(row.code, 0x00) << "code 0 means no save memory";
        EXPECT_TRUE(row.type == kSaveSram || row.type == kSaveEeprom);
        // Info selects this size in the settings; it must be there to pick.
        EXPECT_TRUE(offered(row)) << "size " << row.size << " is no choice of its RAM type";
    }
}

TEST(CartridgeTables, SaveTypesAreTheRamTypeChoices)
{
    // A save type is used directly as a position in kRamTypes, so the enumerator, the row's index
    // and its value must agree.
    for (SaveType type : {kSaveNone, kSaveSram, kSaveEeprom}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(kRamTypes[type].index, type);
        EXPECT_EQ(kRamTypes[type].value, type);
    }
}

// ---- decoding, one case per row plus the unknown codes -------------------

struct RomCase {
    uint8_t code;
    // 0 marks a code that the table does not know; EveryRowHasADecodeCase relies on this to count
    // the known ones.
    int32_t size;
};

class RomSizeDecode : public ::testing::TestWithParam<RomCase> {};

TEST_P(RomSizeDecode, HeaderCodeGivesTheSize)
{
    // All bytes but the tested code stay zero, so the result depends on that one byte.
    uint8_t header[10] = {};
    header[kHeaderRomSizeCode] = GetParam().code;
    GameInfo game;
    decode_game_header(header, &game);
    EXPECT_EQ(game.rom_size, GetParam().size);
}

// The sizes do not simply double: code 0x05 is 48 banks and 0x07 is 96. 0x0A is the first code
// past the table.
const RomCase kRomCases[] = {
    {0x00, 131072},  {0x01, 262144},  {0x02, 524288},  {0x03, 1048576}, {0x04, 2097152},
    {0x05, 3145728}, {0x06, 4194304}, {0x07, 6291456}, {0x08, 8388608}, {0x09, 16777216},
    {0x0A, 0},       {0x10, 0},       {0xFF, 0},
};
INSTANTIATE_TEST_SUITE_P(EveryCode, RomSizeDecode, ::testing::ValuesIn(kRomCases));

struct SaveCase {
    uint8_t code;
    int32_t size;
    SaveType type;
};

class SaveDecode : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveDecode, HeaderCodeGivesSizeAndType)
{
    uint8_t header[10] = {};
    header[kHeaderSaveTypeCode] = GetParam().code;
    GameInfo game;
    decode_game_header(header, &game);
    EXPECT_EQ(game.save_size, GetParam().size);
    EXPECT_EQ(game.save_type, GetParam().type);
}

// Codes have gaps and their order is not that of the sizes: 0x20 gives 2048 bytes but 0x50 only
// 1024. Unknown codes must give kSaveNone together with size 0.
const SaveCase kSaveCases[] = {
    {0x01, 8192, kSaveSram},   {0x02, 32768, kSaveSram},  {0x03, 131072, kSaveSram},
    {0x04, 262144, kSaveSram}, {0x05, 524288, kSaveSram}, {0x10, 128, kSaveEeprom},
    {0x20, 2048, kSaveEeprom}, {0x50, 1024, kSaveEeprom}, {0x00, 0, kSaveNone},
    {0x06, 0, kSaveNone},      {0xFF, 0, kSaveNone},
};
INSTANTIATE_TEST_SUITE_P(EveryCode, SaveDecode, ::testing::ValuesIn(kSaveCases));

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
    // One bank of content is enough, since the expected size comes from the chip's identifiers: a
    // 65,536-byte ROM is still reported as 4,194,304 for 0x20/0xCA.
    options.cartridge.rom.assign(kBank, 0x00);
    ReaderRig rig(options);
    ReaderSession session(rig.setup());
    // Detection talks to the reader the session has found, so a failure here ends the test.
    ASSERT_TRUE(find_reader(session, "WSC"));

    FlashInfo flash;
    // An unknown chip also returns 1 and counts as detected; only size 0 sets it apart, together
    // with the low speed class.
    ASSERT_EQ(detect_flash_chip(session, &flash), 1);
    EXPECT_TRUE(flash.detected);
    EXPECT_EQ(flash.size, c.size);
    EXPECT_EQ(flash.speed, c.speed);
    // For an unknown chip the raw identifiers are all there is to report, so they must come
    // through unchanged.
    if (c.size == 0) {
        EXPECT_EQ(flash.manufacturer, c.manufacturer);
        EXPECT_EQ(flash.device, c.device);
    }
}

// 0x89/0x7E shares its device byte with the known 0x01/0x7E, so a lookup by device alone would
// fail its row.
const ChipCase kChipCases[] = {
    {0x20, 0xCA, 4194304, kHighSpeed}, {0x20, 0xCB, 4194304, kHighSpeed},
    {0x20, 0xED, 8388608, kHighSpeed}, {0x20, 0xFD, 8388608, kHighSpeed},
    {0x01, 0x7E, 8388608, kFastSpeed}, {0x04, 0x0C, 524288, kLowSpeed},
    {0x89, 0x7E, 0, kLowSpeed},
};
INSTANTIATE_TEST_SUITE_P(EveryChip, ChipDetection, ::testing::ValuesIn(kChipCases));

// A row added to a table needs its case above.
TEST(CartridgeTables, EveryRowHasADecodeCase)
{
    // Counts the cases with a size other than 0. The arrays are taken by reference, because by
    // value they would decay to pointers and could not be looped over.
    const auto known = [](auto &cases, auto size_of) {
        std::size_t n = 0;
        for (const auto &c : cases)
            n += size_of(c) != 0;
        return n;
    };
    // Only the numbers are compared: 10 ROM, 8 save and 6 chip cases against the rows of each
    // table. The decode tests themselves check that each case matches a row.
    EXPECT_EQ(known(kRomCases, [](const RomCase &c) { return c.size; }), kRomSizeCodes.size());
    EXPECT_EQ(known(kSaveCases, [](const SaveCase &c) { return c.size; }), kSaveCodes.size());
    EXPECT_EQ(known(kChipCases, [](const ChipCase &c) { return c.size; }), kKnownChips.size());
}
