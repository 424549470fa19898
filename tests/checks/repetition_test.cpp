#include "checks/findings.h"
#include "checks/hashes.h"
#include "checks/image_scan.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

#include <string>

using namespace checks;

namespace {

constexpr uint64_t kSmallestRom = kSmallestRomImage;
constexpr uint8_t kOneBank = 0xFF; // a 64 KB game

// A cartridge's ROM by its size code. A one-bank game's header gives the
// smallest size code, 128 KB, as homebrew tools write it.
std::vector<uint8_t> cartridge_rom(uint8_t size_code)
{
    return size_code == kOneBank ? sample_rom::generate_banks(1, 0)
                                 : sample_rom::generate(size_code);
}

// A cartridge read at `dump_size`: the reader shows the small ROM again in
// every block of its size.
std::vector<uint8_t> repeated_dump(uint8_t size_code, size_t dump_size)
{
    const std::vector<uint8_t> rom = cartridge_rom(size_code);
    std::vector<uint8_t> dump;
    while (dump.size() < dump_size)
        dump.insert(dump.end(), rom.begin(), rom.end());
    dump.resize(dump_size);
    return dump;
}

struct RepetitionCase {
    uint8_t size_code; // 0: 1 Mb, 1: 2 Mb, 2: 4 Mb, kOneBank: 512 Kb
    size_t dump_size;
};

class RepetitionTable : public testing::TestWithParam<RepetitionCase> {};

} // namespace

TEST_P(RepetitionTable, FindsTheCartridgeImage)
{
    const RepetitionCase &c = GetParam();
    const std::vector<uint8_t> dump = repeated_dump(c.size_code, c.dump_size);
    const size_t real = cartridge_rom(c.size_code).size();

    const ScanResult r = scan_buffer(dump.data(), dump.size(), kSmallestRom);
    EXPECT_EQ(r.real_size, real);
    EXPECT_EQ(r.repeated(), real < c.dump_size);
    // The digests of the repeated image are those of the cartridge's ROM.
    const Digests expected =
        hash_buffer(std::string_view(reinterpret_cast<const char *>(dump.data()), real));
    EXPECT_EQ(r.real.crc32, expected.crc32);
    EXPECT_EQ(r.real.sha1, expected.sha1);
    EXPECT_EQ(r.real.size, real);
    // The header's checksum holds over the cartridge's image, not the dump.
    EXPECT_EQ(r.checksum, ChecksumState::Match);
    EXPECT_EQ(r.checksum_span, real);
    const SizeFindings f = size_findings(r, true);
    EXPECT_FALSE(f.incomplete);
    EXPECT_FALSE(f.oversized);
    EXPECT_EQ(f.trim_agrees, real < c.dump_size);
}

INSTANTIATE_TEST_SUITE_P(SmallCartridges, RepetitionTable,
                         testing::Values(RepetitionCase{0, 0x80000}, RepetitionCase{0, 0x100000},
                                         RepetitionCase{0, 0x1000000}, RepetitionCase{1, 0x80000},
                                         RepetitionCase{1, 0x200000}, RepetitionCase{2, 0x80000},
                                         RepetitionCase{2, 0x400000}, RepetitionCase{2, 0x1000000},
                                         RepetitionCase{kOneBank, 0x80000},
                                         RepetitionCase{kOneBank, 0x100000},
                                         RepetitionCase{kOneBank, 0x1000000}));

TEST(Repetition, HalvesDifferingInOneByteAreNotARepetition)
{
    for (size_t at : {size_t(0), size_t(0x1FFF), size_t(0x12345), size_t(0x7FFF0)}) {
        std::vector<uint8_t> dump = repeated_dump(0, 0x80000);
        dump[at] ^= 0x01;
        const ScanResult r = scan_buffer(dump.data(), dump.size(), kSmallestRom);
        EXPECT_EQ(r.real_size, 0x80000u) << at;
        EXPECT_FALSE(r.repeated()) << at;
    }
}

TEST(Repetition, NotLookedForBelowTheSmallestImage)
{
    // 8 KB repeated: a ROM is not said to be smaller than a bank.
    std::vector<uint8_t> data(0x80000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t((i % 0x2000) * 31 % 251);
    EXPECT_EQ(scan_buffer(data.data(), data.size(), kSmallestRom).real_size, kSmallestRom);
    EXPECT_EQ(scan_buffer(data.data(), data.size(), kSmallestSaveImage).real_size, 0x2000u);
}

// An erased chip or a save memory never written holds one value: it is
// blank, not a smaller memory repeated.
TEST(Repetition, BlankDataIsBlankNotRepeated)
{
    for (const uint8_t value : {uint8_t(0x00), uint8_t(0xFF)}) {
        for (const bool rom : {true, false}) {
            const std::vector<uint8_t> blank(0x8000, value);
            const ScanResult r =
                scan_buffer(blank.data(), blank.size(), rom ? kSmallestRom : kSmallestSaveImage);
            EXPECT_TRUE(r.blank);
            EXPECT_EQ(r.blank_byte, value);
            EXPECT_FALSE(r.repeated());
            const SizeFindings f = size_findings(r, rom);
            EXPECT_TRUE(f.blank);
            EXPECT_FALSE(f.repeated || f.incomplete || f.oversized || f.trim_agrees);
        }
    }
    // One byte apart from blank is data.
    std::vector<uint8_t> almost(0x8000, 0x00);
    almost[0x7FFF] = 1;
    EXPECT_FALSE(scan_buffer(almost.data(), almost.size(), kSmallestSaveImage).blank);
}

TEST(Repetition, SaveMemoryRealSize)
{
    // An 8 KB SRAM read as 32 KB shows its content four times.
    std::vector<uint8_t> save(0x8000);
    for (size_t i = 0; i < save.size(); ++i)
        save[i] = uint8_t((i % 0x2000) * 31 % 251);
    const ScanResult r = scan_buffer(save.data(), save.size(), 0x2000);
    EXPECT_EQ(r.real_size, 0x2000u);
    EXPECT_TRUE(size_findings(r, false).repeated);
}

TEST(SizeFindings, DumpCutShortSaysWhichSizeToChoose)
{
    // A 16 Mb cartridge dumped at 4 Mb: the last 512 KB of it, header included.
    const std::vector<uint8_t> rom = sample_rom::generate(4);
    const ScanResult r = scan_buffer(rom.data() + rom.size() - 0x80000, 0x80000, kSmallestRom);
    const SizeFindings f = size_findings(r, true);
    EXPECT_TRUE(f.incomplete);
    EXPECT_EQ(f.header_size, 0x200000u);
    EXPECT_EQ(f.suggested_size, 0x200000u);
    EXPECT_FALSE(f.trim_agrees);
}

TEST(SizeFindings, LargerThanTheHeaderWithoutRepetition)
{
    // 48 Mb cartridge (no power of two) read at 64 Mb: the bottom 2 MB show
    // its top 2 MB again, as the cartridge's address decoding mirrors them;
    // the checksum holds over the top 6 MB, the size the header gives.
    const std::vector<uint8_t> rom = sample_rom::generate(7);
    std::vector<uint8_t> dump(rom.end() - 0x200000, rom.end());
    dump.insert(dump.end(), rom.begin(), rom.end());
    const ScanResult r = scan_buffer(dump.data(), dump.size(), kSmallestRom);
    const SizeFindings f = size_findings(r, true);
    EXPECT_TRUE(f.oversized);
    EXPECT_FALSE(f.repeated);
    EXPECT_EQ(r.checksum, ChecksumState::Match);
    EXPECT_EQ(r.checksum_over, ChecksumSpan::Header);
    EXPECT_EQ(r.checksum_span, 0x600000u);
}

// A 64 KB game file: its header can give no less than 128 KB, and its sum
// over the whole file shows the file whole.
TEST(SizeFindings, SmallGameFileIsNotIncomplete)
{
    const std::vector<uint8_t> game = sample_rom::generate_banks(1, 0);
    const SizeFindings f = size_findings(scan_buffer(game.data(), game.size(), kSmallestRom), true);
    EXPECT_EQ(f.header_size, 0x20000u);
    EXPECT_FALSE(f.incomplete);
    EXPECT_FALSE(f.oversized);
}
