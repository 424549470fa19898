// The game header's code tables checked whole, row by row (each failure
// names its row), and decoded row by row through decode_game_header. The
// expected values are written out here, apart from the tables, so that a
// changed size shows.
#include "checks/game_info.h"
#include "checks/header_codes.h"

#include "support/table_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(HeaderCodes, RomSizeCodesCountUpFromZeroWithGrowingWholeBanks)
{
    for (std::size_t i = 0; i < kRomSizeCodes.size(); ++i) {
        SCOPED_TRACE(row_name("kRomSizeCodes", i));
        const RomSizeCode &row = kRomSizeCodes[i];
        // The code must equal the row's index, so a row removed or swapped fails at the first
        // place out of step.
        EXPECT_EQ(row.code, i);
        EXPECT_EQ(row.size % kTableBank, 0);
        EXPECT_LE(row.size, kTableMaxRom);
        if (i > 0) {
            // Strictly greater, so two codes with one size fail too. The first row has no row
            // before it to compare with.
            EXPECT_GT(row.size, kRomSizeCodes[i - 1].size);
        }
    }
}

TEST(HeaderCodes, SaveCodesAreUnique)
{
    std::set<int> codes;
    for (std::size_t i = 0; i < kSaveCodes.size(); ++i) {
        SCOPED_TRACE(row_name("kSaveCodes", i));
        const SaveCode &row = kSaveCodes[i];
        // insert gives second as false when the code is already in the set, which is how a repeat
        // shows.
        EXPECT_TRUE(codes.insert(row.code).second) << "repeated code";
        EXPECT_NE(row.code, 0x00) << "code 0 means no save memory";
        // kSaveNone may not stand in a row: it is what decoding gives for code 0 and for codes
        // without a row.
        EXPECT_TRUE(row.type == kSaveSram || row.type == kSaveEeprom);
    }
}

// Decoding: one case per row, and the unknown codes.
struct RomCase {
    uint8_t code;
    int32_t size;
};

class RomSizeDecode : public ::testing::TestWithParam<RomCase> {};

TEST_P(RomSizeDecode, HeaderCodeGivesTheSize)
{
    // Just the code byte is set in a zeroed header, so the decoded size can not come from another
    // field.
    uint8_t header[10] = {};
    header[kHeaderRomSizeCode] = GetParam().code;
    GameInfo game;
    decode_game_header(header, &game);
    EXPECT_EQ(game.rom_size, GetParam().size);
}

// A size of 0 marks a code the table does not know. The sizes are not all powers of two: 0x05 is 3
// MB, between 2 MB and 4 MB, so a code can not be turned into its size by shifting.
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
    // As for the ROM size, a zeroed header with one byte set keeps the other fields out of the
    // result.
    uint8_t header[10] = {};
    header[kHeaderSaveTypeCode] = GetParam().code;
    GameInfo game;
    decode_game_header(header, &game);
    EXPECT_EQ(game.save_size, GetParam().size);
    EXPECT_EQ(game.save_type, GetParam().type);
}

// EEPROM codes do not follow the order of their sizes: 0x20 is 2048 bytes and 0x50 is 1024.
// Unknown codes give size 0 and kSaveNone, the same as code 0.
const SaveCase kSaveCases[] = {
    {0x01, 8192, kSaveSram},   {0x02, 32768, kSaveSram},  {0x03, 131072, kSaveSram},
    {0x04, 262144, kSaveSram}, {0x05, 524288, kSaveSram}, {0x10, 128, kSaveEeprom},
    {0x20, 2048, kSaveEeprom}, {0x50, 1024, kSaveEeprom}, {0x00, 0, kSaveNone},
    {0x06, 0, kSaveNone},      {0xFF, 0, kSaveNone},
};
INSTANTIATE_TEST_SUITE_P(EveryCode, SaveDecode, ::testing::ValuesIn(kSaveCases));

// Code 0 is allowed here, unlike in the save table, where it means that there is no memory.
TEST(HeaderCodes, MapperCodesAreUniqueAndNamed)
{
    std::set<int> codes;
    for (std::size_t i = 0; i < kMapperCodes.size(); ++i) {
        SCOPED_TRACE(row_name("kMapperCodes", i));
        EXPECT_TRUE(codes.insert(kMapperCodes[i].code).second) << "repeated code";
        EXPECT_STRNE(kMapperCodes[i].chip, "");
    }
}

// A row added to a table needs its case above.
TEST(HeaderCodes, EveryRowHasADecodeCase)
{
    // Counts the cases with a size other than 0, which leaves out the unknown codes. Of the 13 ROM
    // cases three have size 0, so 10 are held against the table's rows; of the 11 save cases 8
    // remain.
    const auto known = [](auto &cases, auto size_of) {
        std::size_t n = 0;
        for (const auto &c : cases)
            n += size_of(c) != 0;
        return n;
    };
    // Counts alone are compared here; whether each case has the right size is the work of the
    // decode tests above.
    EXPECT_EQ(known(kRomCases, [](const RomCase &c) { return c.size; }), kRomSizeCodes.size());
    EXPECT_EQ(known(kSaveCases, [](const SaveCase &c) { return c.size; }), kSaveCodes.size());
}
