#include "checks/findings.h"
#include "checks/hashes.h"
#include "checks/image_scan.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

#include <string>

using namespace checks;

namespace {

constexpr uint64_t kSmallestRom = 0x20000;

// A cartridge of `size_code` read at `dump_size`: the reader shows the small
// ROM again in every block of its size.
std::vector<uint8_t> repeated_dump(uint8_t size_code, size_t dump_size)
{
    const std::vector<uint8_t> rom = sample_rom::generate(size_code);
    std::vector<uint8_t> dump;
    while (dump.size() < dump_size)
        dump.insert(dump.end(), rom.begin(), rom.end());
    dump.resize(dump_size);
    return dump;
}

struct RepetitionCase {
    uint8_t size_code; // 0: 1 Mb, 1: 2 Mb, 2: 4 Mb
    size_t dump_size;
};

class RepetitionTable : public testing::TestWithParam<RepetitionCase> {};

} // namespace

TEST_P(RepetitionTable, FindsTheCartridgeImage)
{
    const RepetitionCase &c = GetParam();
    const std::vector<uint8_t> dump = repeated_dump(c.size_code, c.dump_size);
    const size_t real = sample_rom::rom_size(c.size_code);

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
    const SizeFindings f = size_findings(r, true);
    EXPECT_FALSE(f.incomplete);
    EXPECT_FALSE(f.oversized);
    EXPECT_EQ(f.trim_agrees, real < c.dump_size);
}

INSTANTIATE_TEST_SUITE_P(SmallCartridges, RepetitionTable,
                         testing::Values(RepetitionCase{0, 0x80000}, RepetitionCase{0, 0x100000},
                                         RepetitionCase{0, 0x1000000}, RepetitionCase{1, 0x80000},
                                         RepetitionCase{1, 0x200000}, RepetitionCase{2, 0x80000},
                                         RepetitionCase{2, 0x400000},
                                         RepetitionCase{2, 0x1000000}));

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
    const std::vector<uint8_t> blank(0x80000, 0xFF);
    EXPECT_EQ(scan_buffer(blank.data(), blank.size(), kSmallestRom).real_size, kSmallestRom);
    EXPECT_EQ(scan_buffer(blank.data(), blank.size(), 0x2000).real_size, 0x2000u);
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
    // 48 Mb cartridge (no power of two) read at 64 Mb: the bottom 2 MB are
    // something else; the checksum is taken over the top 6 MB.
    const std::vector<uint8_t> rom = sample_rom::generate(7);
    std::vector<uint8_t> dump(0x200000, 0xFF);
    dump.insert(dump.end(), rom.begin(), rom.end());
    const ScanResult r = scan_buffer(dump.data(), dump.size(), kSmallestRom);
    const SizeFindings f = size_findings(r, true);
    EXPECT_TRUE(f.oversized);
    EXPECT_FALSE(f.repeated);
    EXPECT_EQ(r.checksum_span, 0x600000u);
    EXPECT_EQ(r.checksum, ChecksumState::Match);
}
