#include "checks/dat_match.h"
#include "support/dat_writer.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

using namespace checks;

namespace {

constexpr uint64_t kSmallestRom = kSmallestRomImage;

// An entry for an image, with the hashes a DAT of this kind would give.
DatEntry entry_for(const std::vector<uint8_t> &image, const std::string &name, bool crc_only)
{
    const Digests d =
        hash_buffer(std::string_view(reinterpret_cast<const char *>(image.data()), image.size()));
    DatEntry e{name,          name + ".ws",   d.size,          d.crc32,
               to_hex(d.md5), to_hex(d.sha1), to_hex(d.sha256)};
    // Size and CRC-32 remain, the least an entry can be matched on here.
    if (crc_only)
        e.md5 = e.sha1 = e.sha256 = "";
    return e;
}

DatSet set_of(DatForm form, const std::vector<DatEntry> &entries)
{
    std::vector<DatEntry> all = numbered_entries(200);
    all.insert(all.end(), entries.begin(), entries.end());
    Dat dat;
    DatError error;
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(parse_dat(write_dat(form, "Test DAT", "7", all), dat, error)) << error.message;
    DatSet set;
    set.add(std::move(dat));
    return set;
}

class Matching : public testing::TestWithParam<DatForm> {};

} // namespace

TEST_P(Matching, VerifiedNotFoundAndClose)
{
    const std::vector<uint8_t> good = sample_rom::generate(2);
    const std::vector<uint8_t> other = sample_rom::generate(1);
    const DatSet set = set_of(GetParam(), {entry_for(good, "Good", false)});

    const DatVerdict verified = set.match(scan_buffer(good.data(), good.size(), kSmallestRom));
    // Another verdict ends the test here, before entry and dat are dereferenced.
    ASSERT_EQ(verified.kind, DatVerdict::Verified);
    EXPECT_EQ(verified.entry->game, "Good");
    EXPECT_EQ(verified.dat->name, "Test DAT");
    EXPECT_EQ(verified.dat->version, "7");
    EXPECT_FALSE(verified.repeated_image);

    EXPECT_EQ(set.match(scan_buffer(other.data(), other.size(), kSmallestRom)).kind,
              DatVerdict::NotFound);

    // A bit read wrong: same size as an entry, checksum contradicts the header.
    std::vector<uint8_t> bad = good;
    bad[0x1234] ^= 0x04;
    const DatVerdict close = set.match(scan_buffer(bad.data(), bad.size(), kSmallestRom));
    EXPECT_EQ(close.kind, DatVerdict::Close);
    EXPECT_GE(close.same_size, 1u);
}

// A dump cut short by a small ROM SIZE holds the header of a larger
// cartridge: it is incomplete, not a bad read of a same-size entry.
TEST_P(Matching, ShortDumpOfALargerCartridgeIsNotClose)
{
    const std::vector<uint8_t> small = sample_rom::generate(2); // 4 Mb
    const std::vector<uint8_t> large = sample_rom::generate(3); // 8 Mb
    const DatSet set = set_of(GetParam(), {entry_for(small, "Small", false)});
    // The top banks of the larger cartridge, as a 4 Mb dump reads them.
    const std::vector<uint8_t> cut(large.end() - std::ptrdiff_t(small.size()), large.end());
    const DatVerdict v = set.match(scan_buffer(cut.data(), cut.size(), kSmallestRom));
    EXPECT_EQ(v.kind, DatVerdict::NotFound);
}

TEST_P(Matching, SmallCartridgeVerifiedOnItsRepeatedImage)
{
    // 1 Mb read at 4 Mb; a 64 KB game read at 8 Mb, 16 times over.
    const std::pair<std::vector<uint8_t>, int> cartridges[] = {
        {sample_rom::generate(0), 4}, {sample_rom::generate_banks(1, 0), 16}};
    for (const auto &[rom, times] : cartridges) {
        std::vector<uint8_t> dump;
        for (int i = 0; i < times; ++i)
            dump.insert(dump.end(), rom.begin(), rom.end());
        const DatSet set = set_of(GetParam(), {entry_for(rom, "Tiny", true)});
        const DatVerdict v = set.match(scan_buffer(dump.data(), dump.size(), kSmallestRom));
        ASSERT_EQ(v.kind, DatVerdict::Verified) << rom.size();
        EXPECT_EQ(v.entry->game, "Tiny");
        EXPECT_TRUE(v.repeated_image);
    }
}

// A 64 KB game doubled into a 128 KB image is listed at 128 KB: a dump of it
// repeats 64 KB, and is verified at the size the entry gives.
TEST_P(Matching, RomThatRepeatsItselfIsVerifiedAtItsListedSize)
{
    const std::vector<uint8_t> game = sample_rom::generate_banks(1, 0);
    std::vector<uint8_t> doubled = game;
    doubled.insert(doubled.end(), game.begin(), game.end());
    std::vector<uint8_t> dump;
    for (int i = 0; i < 4; ++i)
        dump.insert(dump.end(), doubled.begin(), doubled.end());
    const DatSet set = set_of(GetParam(), {entry_for(doubled, "Doubled", false)});
    const ScanResult scan = scan_buffer(dump.data(), dump.size(), kSmallestRom);
    EXPECT_EQ(scan.real_size, game.size());
    const DatVerdict v = set.match(scan);
    ASSERT_EQ(v.kind, DatVerdict::Verified);
    EXPECT_EQ(v.entry->game, "Doubled");
    EXPECT_EQ(v.image_size, doubled.size());
    EXPECT_TRUE(v.repeated_image);
}

TEST_P(Matching, EveryGivenHashMustAgree)
{
    const std::vector<uint8_t> good = sample_rom::generate(2);
    DatEntry wrong_sha = entry_for(good, "Forged", false);
    // Puts a different hex digit in place of one, so the entry stays well formed and its size,
    // CRC, MD5 and SHA-1 still agree; the SHA-256 alone must deny the match.
    wrong_sha.sha256[5] = wrong_sha.sha256[5] == '0' ? '1' : '0';
    const DatSet set = set_of(GetParam(), {wrong_sha});
    EXPECT_NE(set.match(scan_buffer(good.data(), good.size(), kSmallestRom)).kind,
              DatVerdict::Verified);
}

INSTANTIATE_TEST_SUITE_P(BothForms, Matching,
                         testing::Values(DatForm::Clrmamepro, DatForm::Logiqx));

// A plain TEST, run once: no DAT text is parsed, so the form does not matter.
TEST(Matching, NoDatsLoaded)
{
    const std::vector<uint8_t> good = sample_rom::generate(2);
    EXPECT_EQ(DatSet().match(scan_buffer(good.data(), good.size())).kind, DatVerdict::NoDats);
}
