// The sample cartridge's header is what a game header decoder expects.
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

#include <numeric>

class SampleRom : public testing::TestWithParam<std::pair<uint8_t, uint8_t>> {};
INSTANTIATE_TEST_SUITE_P(Codes, SampleRom,
                         testing::Values(std::make_pair(0, 0x00), std::make_pair(2, 0x02),
                                         std::make_pair(5, 0x10), std::make_pair(7, 0x50)));

TEST_P(SampleRom, HeaderCarriesCodesAndTheSumOfAllOtherBytes)
{
    const auto [size_code, save_code] = GetParam();
    const std::vector<uint8_t> rom = sample_rom::generate(size_code, save_code);
    ASSERT_EQ(rom.size(), sample_rom::rom_size(size_code));
    // The header is the last ten bytes of the image, so its place depends on the size code.
    const uint8_t *header = rom.data() + rom.size() - 10;
    EXPECT_EQ(header[4], size_code);
    EXPECT_EQ(header[5], save_code);
    // The last two bytes hold the sum itself and stay out of it.
    const uint32_t sum = std::accumulate(rom.begin(), rom.end() - 2, 0u);
    // Low byte first, cut to 16 bits: a sum of 0x12345 is stored as 0x45, 0x23.
    EXPECT_EQ(header[8] | header[9] << 8, int(sum & 0xFFFF));
}

// An unknown code yields an empty vector rather than an image of some default size.
TEST(SampleRom, UnknownSizeCodeGivesNoImage)
{
    EXPECT_TRUE(sample_rom::generate(10, 0).empty());
}
