// The bounce buffer hands the system only sector-aligned offsets, lengths and
// memory, whatever the caller asks for. Wine does not check this, real
// Windows refuses such reads, so the rule is checked here on every platform.
#include "device/bounce_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

constexpr uint8_t kGuard = 0xA5;

uint8_t pattern(uint64_t offset)
{
    return static_cast<uint8_t>(offset * 7 + (offset >> 8));
}

// A file of `size` pattern bytes read the way an unbuffered handle allows.
struct UnbufferedFile {
    uint64_t size;
    int calls = 0;
    bool misaligned = false;

    int64_t operator()(uint64_t offset, void *buffer, int64_t length)
    {
        ++calls;
        if (offset % kUnbufferedAlign || length % kUnbufferedAlign ||
            reinterpret_cast<uintptr_t>(buffer) % kUnbufferedAlign) {
            misaligned = true;
            return -1; // ERROR_INVALID_PARAMETER on real Windows
        }
        int64_t n = 0;
        for (uint64_t at = offset; n < length && at < size; ++at, ++n)
            static_cast<uint8_t *>(buffer)[n] = pattern(at);
        return n;
    }
};

struct Case {
    const char *name;
    uint64_t position;
    int64_t count;
    size_t dest_shift; // bytes past an aligned address
    uint64_t file_size;
    int64_t delivered;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class BounceRead : public ::testing::TestWithParam<Case> {};

TEST_P(BounceRead, HandsOnlyAlignedReadsToTheSystem)
{
    const Case &c = GetParam();
    // Room for the request plus guard bytes on both sides of it.
    std::vector<uint8_t> memory(static_cast<size_t>(c.count) + 3 * kUnbufferedAlign, kGuard);
    const uintptr_t base = reinterpret_cast<uintptr_t>(memory.data());
    const size_t first = (kUnbufferedAlign - base % kUnbufferedAlign) % kUnbufferedAlign +
                         kUnbufferedAlign + c.dest_shift;
    UnbufferedFile file{c.file_size};

    const int64_t n =
        bounce_read(c.position, memory.data() + first, c.count,
                    [&file](uint64_t o, void *b, int64_t l) { return file(o, b, l); });

    EXPECT_FALSE(file.misaligned);
    EXPECT_EQ(file.calls, c.count > 0 ? 1 : 0) << "each piece is one read call";
    ASSERT_EQ(n, c.delivered);
    for (int64_t i = 0; i < n; ++i)
        ASSERT_EQ(memory[first + i], pattern(c.position + i)) << "byte " << i;
    for (size_t i = 0; i < memory.size(); ++i) {
        if (i < first || i >= first + static_cast<size_t>(n)) {
            ASSERT_EQ(memory[i], kGuard) << "byte " << i << " outside the request was touched";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BounceRead,
    ::testing::Values(
        Case{"AlignedBankStraightIntoTheCallersBuffer", 0x20000, 0x10000, 0, 0x100000, 0x10000},
        Case{"AlignedSpanIntoUnalignedMemory", 0x20000, 0x10000, 8, 0x100000, 0x10000},
        Case{"ReplyReadIntoUnalignedMemory", 0, 1024, 1, 0x10000, 1024},
        Case{"AlignedOffsetShortLength", 0x8000, 2048, 0, 0x10000, 2048},
        Case{"OffsetInsideASector", 0x8010, 16, 0, 0x10000, 16},
        Case{"StraddlesTwoSectors", 4090, 100, 3, 0x10000, 100},
        Case{"StopsAtTheEndOfTheFile", 0xFE00, 1024, 0, 0x10000, 512},
        Case{"BeginsPastTheEndOfTheFile", 0x11000, 1024, 0, 0x10000, 0},
        Case{"NothingAsked", 0x8000, 0, 0, 0x10000, 0}),
    [](const ::testing::TestParamInfo<Case> &info) { return info.param.name; });

TEST(BounceReadFailure, AFailedSystemReadIsReportedAndNothingIsCopied)
{
    std::vector<uint8_t> dest(1024, kGuard);
    const int64_t n = bounce_read(0x8000, dest.data(), 100,
                                  [](uint64_t, void *, int64_t) -> int64_t { return -1; });
    EXPECT_EQ(n, -1);
    EXPECT_EQ(dest, std::vector<uint8_t>(1024, kGuard));
}

} // namespace
