// The header checksum as the console's documentation and the emulators take
// it: the 16-bit sum of every byte of the image but its last two, over the
// image as dumped and, for a mirrored dump, over the image it repeats (see
// header_sources.md). Images whose stored sum is right are never a mismatch,
// whatever their size and whatever their header says of it; a byte read
// wrong is.
#include "checks/findings.h"
#include "checks/image_scan.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

#include <string>

using namespace checks;

namespace {

using Image = std::vector<uint8_t>;

Image repeated(const Image &unit, size_t times)
{
    Image out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

// How the image is read wrong, if at all.
enum class Misread {
    None,
    Once,     // one byte of the dump (a contact lost once)
    EveryCopy // one byte of the ROM, so in every mirror of it (a bad cell)
};

struct ChecksumCase {
    std::string name;
    Image image;       // as dumped
    uint64_t unit = 0; // the cartridge's ROM, repeated in the dump; 0: not mirrored
    ChecksumState state;
    ChecksumSpan over;
    uint64_t span;
};

std::ostream &operator<<(std::ostream &out, const ChecksumCase &c)
{
    return out << c.name;
}

class ChecksumTable : public testing::TestWithParam<ChecksumCase> {};

constexpr uint32_t kBank = 0x10000;

std::vector<ChecksumCase> cases()
{
    const Image game_64k = sample_rom::generate_banks(1, 0x00); // header: 128 KB
    const Image six_mb = sample_rom::generate(7);
    Image six_mb_at_8 = Image(six_mb.end() - 0x200000, six_mb.end()); // mirrored top 2 MB
    six_mb_at_8.insert(six_mb_at_8.end(), six_mb.begin(), six_mb.end());
    std::vector<ChecksumCase> good = {
        {"power of two, 4 Mb", sample_rom::generate(2), 0, ChecksumState::Match,
         ChecksumSpan::Image, 0x80000},
        {"no power of two, 48 Mb", six_mb, 0, ChecksumState::Match, ChecksumSpan::Image, 0x600000},
        {"no power of two, 3 banks with the 1 Mb code", sample_rom::generate_banks(3, 0x00), 0,
         ChecksumState::Match, ChecksumSpan::Image, 3 * kBank},
        {"512 KB with the 2 Mb code", sample_rom::generate_banks(8, 0x01), 0, ChecksumState::Match,
         ChecksumSpan::Image, 0x80000},
        {"4 Mb game image in a 16 Mb file of blank flash", Image(), 0, ChecksumState::Match,
         ChecksumSpan::Image, 0x200000},
        {"64 KB game file", game_64k, 0, ChecksumState::Match, ChecksumSpan::Image, kBank},
        {"64 KB game mirrored to 1 MB", repeated(game_64k, 16), kBank, ChecksumState::Match,
         ChecksumSpan::Repeated, kBank},
        {"1 Mb game mirrored to 4 Mb", repeated(sample_rom::generate(0), 4), 0x20000,
         ChecksumState::Match, ChecksumSpan::Repeated, 0x20000},
        {"48 Mb game read at 64 Mb", six_mb_at_8, 0, ChecksumState::Match, ChecksumSpan::Header,
         0x600000},
    };
    // An erased flash chip below a 4 Mb image: 0xFF in whole 64 KB blocks
    // adds nothing to a 16-bit sum.
    good[4].image = Image(0x180000, 0xFF);
    const Image four_mb = sample_rom::generate(2);
    good[4].image.insert(good[4].image.end(), four_mb.begin(), four_mb.end());

    std::vector<ChecksumCase> all = good;
    for (const ChecksumCase &c : good) {
        for (const Misread misread : {Misread::Once, Misread::EveryCopy}) {
            if (misread == Misread::EveryCopy && c.unit == 0)
                continue;
            ChecksumCase bad = c;
            bad.name += misread == Misread::Once ? ", a byte misread once" : ", a bad ROM cell";
            // In the game's last bank, before its footer: in every copy, or
            // in the dump's last.
            const size_t period = c.unit ? size_t(c.unit) : c.image.size();
            for (size_t end = c.image.size(); end >= period; end -= period) {
                bad.image[end - 0x1001] ^= 0x10;
                if (misread == Misread::Once)
                    break;
            }
            bad.state = ChecksumState::Mismatch;
            // Without a match the verdict rests on the whole image's sum.
            bad.over = ChecksumSpan::Image;
            bad.span = c.image.size();
            all.push_back(bad);
        }
    }
    return all;
}

} // namespace

TEST_P(ChecksumTable, StoredSumAgainstTheImage)
{
    const ChecksumCase &c = GetParam();
    const ScanResult r = scan_buffer(c.image.data(), c.image.size(), kSmallestRomImage);
    ASSERT_TRUE(r.has_footer);
    EXPECT_EQ(r.checksum, c.state);
    EXPECT_EQ(r.checksum_over, c.over);
    EXPECT_EQ(r.checksum_span, c.span);
    // The first sum is always the whole image's, as the plain rule gives it.
    ASSERT_FALSE(r.sums.empty());
    EXPECT_EQ(r.sums.front().span, ChecksumSpan::Image);
    EXPECT_EQ(r.sums.front().sum, image_checksum(c.image.data(), c.image.size()));
    EXPECT_EQ(r.sums.front().bytes, c.image.size());
    if (c.state == ChecksumState::Match) {
        EXPECT_EQ(r.computed_checksum, r.header.stored_checksum);
        // A good image is never taken for a cut-short dump.
        EXPECT_FALSE(size_findings(r, true).incomplete);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, ChecksumTable, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ChecksumCase> &info) {
                             std::string name;
                             for (char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(Checksum, ZeroIsNotSet)
{
    Image rom = sample_rom::generate(2);
    rom[rom.size() - 1] = rom[rom.size() - 2] = 0;
    const ScanResult r = scan_buffer(rom.data(), rom.size(), kSmallestRomImage);
    EXPECT_EQ(r.checksum, ChecksumState::NotSet);
    EXPECT_EQ(r.computed_checksum, image_checksum(rom.data(), rom.size()));
}
