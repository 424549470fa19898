// Reading the ROM twice: which value a byte keeps when its reads differ, and
// which bytes are named unstable.
#include "operations/rom_rereads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kOffset = 0x30000; // the block's place in the ROM

struct RereadCase {
    const char *name;
    std::string reads; // the byte at index 2 of each read, first read first
    char kept;
    int further_reads; // reads after the first that the check asks for
};

class RomRereadsTest : public testing::TestWithParam<RereadCase> {};

TEST_P(RomRereadsTest, KeepsTheValueReadMostOften)
{
    const RereadCase &c = GetParam();
    std::vector<uint8_t> block{'s', 's', uint8_t(c.reads[0]), 's'};
    int asked = 0;
    RomRereads rereads;
    const bool ok = rereads.confirm(block.data(), int(block.size()), kOffset, [&](uint8_t *b) {
        ++asked;
        const char value = c.reads.at(size_t(asked));
        for (size_t i = 0; i < 4; ++i)
            b[i] = i == 2 ? uint8_t(value) : 's';
        return true;
    });

    ASSERT_TRUE(ok);
    EXPECT_EQ(asked, c.further_reads);
    EXPECT_EQ(block, (std::vector<uint8_t>{'s', 's', uint8_t(c.kept), 's'}));
    const bool steady = c.reads.find_first_not_of(c.reads[0]) == std::string::npos;
    EXPECT_EQ(rereads.unstable(), steady ? std::vector<uint32_t>{} : std::vector{kOffset + 2});
    EXPECT_EQ(rereads.blocks_reread(), c.further_reads > 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, RomRereadsTest,
                         testing::Values(RereadCase{"both_reads_agree", "xx", 'x', 1},
                                         RereadCase{"second_read_was_wrong", "xyxxx", 'x', 4},
                                         RereadCase{"first_read_was_wrong", "xyxyy", 'y', 4},
                                         RereadCase{"later_reads_decide", "xyzzz", 'z', 4},
                                         RereadCase{"a_tie_keeps_the_first_seen", "abbac", 'a', 4},
                                         RereadCase{"agreeing_again_later", "xyxxy", 'x', 4}),
                         [](const testing::TestParamInfo<RereadCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(RomRereads, AReaderThatStopsAnsweringLeavesTheBlockAsItWas)
{
    std::vector<uint8_t> block{1, 2, 3, 4};
    int asked = 0;
    RomRereads rereads;
    const bool ok = rereads.confirm(block.data(), 4, 0, [&](uint8_t *b) {
        b[0] = 9; // differs, so more reads follow
        return ++asked < 3;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(block, (std::vector<uint8_t>{1, 2, 3, 4}));
}

} // namespace
