/*
 * Checks what the ROM footer decodes to, and the state of the checksum stored in it. HeaderTable
 * goes the long way: it generates an image, damages it in some rows and runs scan_buffer over it,
 * so the footer has to be found before it is decoded. The other tests hand bytes straight to
 * decode_footer, which reaches values the samples do not have. A FooterBitTable row changes one
 * byte of a plain footer and still checks all the decoded columns, so a bit that leaks into
 * another field shows.
 */
#include "checks/image_scan.h"
#include "checks/rom_header.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

using namespace checks;

namespace {

// FlipByte changes the data and leaves the stored sum alone; ZeroSum clears the stored sum and
// leaves the data alone.
enum class Damage { None, FlipByte, ZeroSum };

struct HeaderCase {
    uint8_t size_code, save_code;
    Damage damage;
    uint32_t rom_size, save_size;
    SaveType save_type;
    ChecksumState checksum;
};

class HeaderTable : public testing::TestWithParam<HeaderCase> {};

} // namespace

TEST_P(HeaderTable, DecodesFieldsAndChecksum)
{
    const HeaderCase &c = GetParam();
    std::vector<uint8_t> rom = sample_rom::generate(c.size_code, c.save_code);
    // Stops here on an empty image, because the damage below indexes from rom.size() - 1, which
    // would wrap round.
    ASSERT_FALSE(rom.empty());
    // Flipping this bit moves the byte by 16 up or down, so a 16-bit sum of the bytes is sure to
    // change.
    if (c.damage == Damage::FlipByte)
        rom[rom.size() / 3] ^= 0x10; // a bit read wrong in the middle of the image
    // The last two bytes hold the stored checksum. Zero there is reported as NotSet, not as
    // Mismatch.
    if (c.damage == Damage::ZeroSum)
        rom[rom.size() - 1] = rom[rom.size() - 2] = 0;

    const ScanResult r = scan_buffer(rom.data(), rom.size(), kSmallestRomImage);
    // Without a footer the header fields below would mean nothing, so the test ends here.
    ASSERT_TRUE(r.has_footer);
    EXPECT_EQ(r.header.rom_size_code, c.size_code);
    EXPECT_EQ(r.header.rom_size, c.rom_size);
    EXPECT_EQ(r.header.save_code, c.save_code);
    EXPECT_EQ(r.header.save_size, c.save_size);
    EXPECT_EQ(r.header.save_type, c.save_type);
    // From here to maintenance the expected values are the same in every row: the generator writes
    // them whatever size and save codes it is given.
    EXPECT_EQ(r.header.game_number, 0x42);
    EXPECT_TRUE(r.header.colour);
    EXPECT_EQ(r.header.flags, 0x04);
    EXPECT_FALSE(r.header.vertical);
    EXPECT_EQ(r.header.rom_bus_width, 16);
    EXPECT_TRUE(r.header.far_jump);
    EXPECT_EQ(r.header.start_segment, 0xF000);
    EXPECT_EQ(r.header.maintenance, 0x00);
    EXPECT_EQ(r.checksum, c.checksum);
    // The streamed checksum is the plain sum over the image in memory.
    EXPECT_EQ(r.computed_checksum, image_checksum(rom.data(), rom.size()));
}

// The undamaged rows go through size codes 0 to 9. Save code 0x33 is unknown: it decodes to size 0
// and kSaveNone, while the raw code is kept and the checksum still matches. The damaged rows
// expect the fields their codes give, as the damage reaches at most the two checksum bytes of the
// footer.
INSTANTIATE_TEST_SUITE_P(
    SampleRoms, HeaderTable,
    testing::Values(
        HeaderCase{0, 0x00, Damage::None, 0x20000, 0, kSaveNone, ChecksumState::Match},
        HeaderCase{1, 0x01, Damage::None, 0x40000, 0x2000, kSaveSram, ChecksumState::Match},
        HeaderCase{2, 0x02, Damage::None, 0x80000, 0x8000, kSaveSram, ChecksumState::Match},
        HeaderCase{3, 0x03, Damage::None, 0x100000, 0x20000, kSaveSram, ChecksumState::Match},
        HeaderCase{4, 0x04, Damage::None, 0x200000, 0x40000, kSaveSram, ChecksumState::Match},
        HeaderCase{5, 0x05, Damage::None, 0x300000, 0x80000, kSaveSram, ChecksumState::Match},
        HeaderCase{6, 0x10, Damage::None, 0x400000, 128, kSaveEeprom, ChecksumState::Match},
        HeaderCase{7, 0x20, Damage::None, 0x600000, 2048, kSaveEeprom, ChecksumState::Match},
        HeaderCase{8, 0x50, Damage::None, 0x800000, 1024, kSaveEeprom, ChecksumState::Match},
        HeaderCase{9, 0x33, Damage::None, 0x1000000, 0, kSaveNone, ChecksumState::Match},
        HeaderCase{2, 0x02, Damage::FlipByte, 0x80000, 0x8000, kSaveSram, ChecksumState::Mismatch},
        HeaderCase{7, 0x01, Damage::FlipByte, 0x600000, 0x2000, kSaveSram, ChecksumState::Mismatch},
        HeaderCase{2, 0x02, Damage::ZeroSum, 0x80000, 0x8000, kSaveSram, ChecksumState::NotSet}));

TEST(Header, UnknownSizeCodeAndRawFlags)
{
    // Counted from 0, byte 6 is the publisher, 7 the colour flag, 9 the version, 10 the ROM size
    // code, 11 the save code, 12 the flags and 13 the mapper.
    uint8_t footer[kFooterSize] = {0xEA, 0,    0,    0,    0,    0,    0x01, 0x00,
                                   0x07, 0x80, 0x0A, 0x99, 0x05, 0x01, 0x34, 0x12};
    const RomHeader h = decode_footer(footer);
    EXPECT_EQ(h.publisher, 0x01);
    EXPECT_FALSE(h.colour);
    EXPECT_EQ(h.version, 0x80);
    // 0x0A is one past the last known size code, 0x09, and gives 0 instead of a size.
    EXPECT_EQ(h.rom_size, 0u);
    EXPECT_EQ(h.save_type, kSaveNone);
    EXPECT_EQ(h.flags, 0x05);
    EXPECT_TRUE(h.vertical);
    EXPECT_EQ(h.mapper, 0x01);
    // Stored low byte first: 0x34, 0x12 reads as 0x1234.
    EXPECT_EQ(h.stored_checksum, 0x1234);
    EXPECT_FALSE(h.save_code_known);
    // Taken from bit 7 of the version byte, 0x80 here; the version field checked above keeps that
    // bit.
    EXPECT_TRUE(h.eeprom_writable);
}

// Every bit of the footer's single bytes that has a meaning, as the sources
// in header_sources.md give it, one row per byte value.
struct FooterBits {
    size_t at; // footer position
    uint8_t value;
    bool vertical;
    int bus_width, wait_states;
    bool skips_splash, start_refused;
    const char *chip; // nullptr: unknown mapper
    bool rtc;
};

class FooterBitTable : public testing::TestWithParam<FooterBits> {};

TEST_P(FooterBitTable, Decodes)
{
    const FooterBits &c = GetParam();
    // A plain footer: horizontal, 16-bit bus, 2001 mapper.
    uint8_t footer[kFooterSize] = {0xEA, 0x10, 0x00, 0x00, 0x40, 0x00, 0x00, 0x01,
                                   0x01, 0x00, 0x02, 0x02, 0x04, 0x00, 0x00, 0x00};
    // One byte is replaced, so columns that do not depend on it must keep the plain footer's
    // values.
    footer[c.at] = c.value;
    const RomHeader h = decode_footer(footer);
    // The rows change bytes 5, 12 or 13 and never the start address, so it is the same throughout.
    // Bytes 1 to 4 hold the offset and then the segment, low byte first: 10 00 and 00 40.
    EXPECT_EQ(h.start_segment, 0x4000);
    EXPECT_EQ(h.start_offset, 0x0010);
    EXPECT_EQ(h.vertical, c.vertical);
    EXPECT_EQ(h.rom_bus_width, c.bus_width);
    EXPECT_EQ(h.rom_wait_states, c.wait_states);
    EXPECT_EQ(h.skips_splash, c.skips_splash);
    EXPECT_EQ(h.start_refused, c.start_refused);
    // Both must be null or neither; ending the test here keeps the lines below from reading
    // through a null mapper_code. For an unknown mapper the rtc column is not looked at.
    ASSERT_EQ(h.mapper_code != nullptr, c.chip != nullptr);
    if (c.chip) {
        EXPECT_STREQ(h.mapper_code->chip, c.chip);
        EXPECT_EQ(h.mapper_code->rtc, c.rtc);
    }
}

// Positions counted from the start of the footer, not from the end of the image.
constexpr size_t kMaintenanceAt = 5, kFlagsAt = 12, kMapperAt = 13;

// A worked row: flags 0x09 has bits 0 and 3 set and bit 2 clear, which gives vertical, an 8-bit
// bus and one wait state. Maintenance 0x70 sets bits 4 to 6 alone and must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Bits, FooterBitTable,
    testing::Values(
        // flags: bit 0 orientation, bit 2 ROM bus width, bit 3 ROM wait state
        FooterBits{kFlagsAt, 0x04, false, 16, 0, false, false, "2001", false},
        FooterBits{kFlagsAt, 0x05, true, 16, 0, false, false, "2001", false},
        FooterBits{kFlagsAt, 0x00, false, 8, 0, false, false, "2001", false},
        FooterBits{kFlagsAt, 0x0C, false, 16, 1, false, false, "2001", false},
        FooterBits{kFlagsAt, 0x09, true, 8, 1, false, false, "2001", false},
        // maintenance: bit 7 splash skipped, bits 0-3 must be zero
        FooterBits{kMaintenanceAt, 0x80, false, 16, 0, true, false, "2001", false},
        FooterBits{kMaintenanceAt, 0x01, false, 16, 0, false, true, "2001", false},
        FooterBits{kMaintenanceAt, 0x70, false, 16, 0, false, false, "2001", false},
        // mapper: 2001, 2003 with its clock, anything else unknown
        FooterBits{kMapperAt, 0x01, false, 16, 0, false, false, "2003", true},
        FooterBits{kMapperAt, 0x02, false, 16, 0, false, false, nullptr, false},
        FooterBits{kMapperAt, 0xFF, false, 16, 0, false, false, nullptr, false}));
