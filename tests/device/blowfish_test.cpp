// Blowfish as the reader expects it, checked against Eric Young's published
// test vectors (key, plaintext, ciphertext; halves read big-endian).
#include "nettle_reference.h"

#include "device/blowfish.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// In each number the upper 32 bits are the left half of the block and the lower 32 bits the right
// half.
struct Vector {
    uint64_t key;
    uint64_t plain;
    uint64_t cipher;
};

void PrintTo(const Vector &v, std::ostream *os)
{
    *os << std::hex << v.key << "/" << v.plain;
}

// Writes the most significant byte first: the shift runs 56, 48, down to 0, so 0x0123456789ABCDEF
// becomes 01 23 45 67 89 AB CD EF.
std::array<uint8_t, 8> be_bytes(uint64_t v)
{
    std::array<uint8_t, 8> b;
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(v >> (56 - 8 * i));
    return b;
}

// The same block as the reader lays it out: each half least significant byte first.
std::array<uint8_t, 8> reader_bytes(uint64_t v)
{
    // Each group of four bytes is reversed on its own and the halves keep their places:
    // 0x0123456789ABCDEF becomes 67 45 23 01 EF CD AB 89.
    std::array<uint8_t, 8> b = be_bytes(v);
    std::reverse(b.begin(), b.begin() + 4);
    std::reverse(b.begin() + 4, b.end());
    return b;
}

class PublishedVectors : public ::testing::TestWithParam<Vector> {};

TEST_P(PublishedVectors, BlockOnTheHalvesAsNumbers)
{
    const Vector &v = GetParam();
    BlowfishContext ctx;
    blowfish_set_key(&ctx, be_bytes(v.key).data());
    uint32_t left = static_cast<uint32_t>(v.plain >> 32);
    uint32_t right = static_cast<uint32_t>(v.plain);
    blowfish_encrypt_block(&ctx, &left, &right);
    EXPECT_EQ(left, static_cast<uint32_t>(v.cipher >> 32));
    EXPECT_EQ(right, static_cast<uint32_t>(v.cipher));
}

TEST_P(PublishedVectors, BufferWithHalvesLeastSignificantByteFirst)
{
    const Vector &v = GetParam();
    BlowfishContext ctx;
    blowfish_set_key(&ctx, be_bytes(v.key).data());
    std::array<uint8_t, 8> data = reader_bytes(v.plain);
    blowfish_encrypt_buffer(&ctx, data.data(), 8);
    EXPECT_EQ(data, reader_bytes(v.cipher));
}

INSTANTIATE_TEST_SUITE_P(
    EricYoung, PublishedVectors,
    ::testing::Values(Vector{0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
                      Vector{0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
                      Vector{0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
                      Vector{0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
                      Vector{0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
                      Vector{0x1111111111111111, 0x0123456789ABCDEF, 0x7D0CC630AFDA1EC7},
                      Vector{0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
                      Vector{0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x59C68245EB05282B},
                      Vector{0x0131D9619DC1376E, 0x5CD54CA83DEF57DA, 0xB1B8CC0B250F09A0},
                      Vector{0x07A1133E4A0B2686, 0x0248D43806F67172, 0x1730E5778BEA1DA4}));

class Buffer : public ::testing::Test {
  protected:
    void SetUp() override { blowfish_set_key(&ctx, be_bytes(0x0123456789ABCDEF).data()); }
    BlowfishContext ctx;
};

TEST_F(Buffer, LengthEightChangesOnlyTheFirstBlock)
{
    std::vector<uint8_t> data(16, 0x42);
    blowfish_encrypt_buffer(&ctx, data.data(), 8);
    EXPECT_NE(std::vector<uint8_t>(data.begin(), data.begin() + 8), std::vector<uint8_t>(8, 0x42));
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 8, data.end()), std::vector<uint8_t>(8, 0x42));
}

TEST_F(Buffer, BlocksAreIndependent)
{
    std::vector<uint8_t> data(16, 0x42);
    blowfish_encrypt_buffer(&ctx, data.data(), 16);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 8),
              std::vector<uint8_t>(data.begin() + 8, data.end()));
    EXPECT_NE(data, std::vector<uint8_t>(16, 0x42));
}

TEST_F(Buffer, NothingForZeroOrNegativeLength)
{
    std::vector<uint8_t> data(8, 0x42);
    blowfish_encrypt_buffer(&ctx, data.data(), 0);
    blowfish_encrypt_buffer(&ctx, data.data(), -8);
    blowfish_encrypt_buffer(&ctx, nullptr, 8);
    EXPECT_EQ(data, std::vector<uint8_t>(8, 0x42));
}

TEST_F(Buffer, PartialTailIsLeftAlone)
{
    std::vector<uint8_t> data(12, 0x42);
    blowfish_encrypt_buffer(&ctx, data.data(), 11);
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 8, data.end()), std::vector<uint8_t>(4, 0x42));
}

// nettle calls this key weak (an S-box holds a repeated entry); the reader
// hands out whatever key it has, so it must still scramble as the reader
// unscrambles.
TEST(WeakKey, StillKeysTheStandardSchedule)
{
    const uint8_t weak[8] = {0xFF, 0xB1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    blowfish_ctx probe;
    ASSERT_EQ(nettle_blowfish_set_key(&probe, 8, weak), 0) << "the key is weak to nettle";

    BlowfishContext ctx;
    blowfish_set_key(&ctx, weak);
    const uint8_t plain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t data[8];
    std::memcpy(data, plain, 8);
    blowfish_encrypt_buffer(&ctx, data, 8);
    EXPECT_NE(std::memcmp(data, plain, 8), 0);
    const auto back = reader_decrypt(weak, data);
    EXPECT_EQ(std::memcmp(back.data(), plain, 8), 0);
}

} // namespace
