// Programming commands as the reader takes them: descrambling, the blank
// mark, and NOR flash rules.
#include "host_side.h"

#include <nettle/blowfish.h>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kBank = 0x10000;
const std::array<uint8_t, 8> kKey{0x3A, 0x91, 0x5C, 0x07, 0xE2, 0x48, 0xBD, 0x16};

// The host's scrambling: Blowfish on the first 8 bytes, halves least
// significant byte first.
void scramble(uint8_t *block, const std::array<uint8_t, 8> &key)
{
    blowfish_ctx ctx;
    blowfish_set_key(&ctx, key.size(), key.data());
    // Nettle's Blowfish takes each 32-bit half most significant byte first, so each half is
    // reversed in place before encryption and again after it: bytes 0 1 2 3 become 3 2 1 0. The
    // block must hold at least 8 bytes; anything beyond them stays in clear.
    std::swap(block[0], block[3]), std::swap(block[1], block[2]);
    std::swap(block[4], block[7]), std::swap(block[5], block[6]);
    blowfish_encrypt(&ctx, 8, block, block);
    std::swap(block[0], block[3]), std::swap(block[1], block[2]);
    std::swap(block[4], block[7]), std::swap(block[5], block[6]);
}

// One programming command for `data` at `address`, as the program frames it.
Bytes program_sectors(uint8_t opcode, uint32_t address, Bytes data, bool mark_blank = true)
{
    // Opcode 0x0C carries at most 480 data bytes per sector and the others 500; the reader rejects
    // 481 and 501.
    const size_t chunk = opcode == 0x0C ? 480 : 500;
    Bytes out;
    for (size_t at = 0; at < data.size(); at += chunk) {
        const size_t n = std::min(chunk, data.size() - at);
        Bytes piece(data.begin() + at, data.begin() + at + n);
        // Blankness is judged on the clear data, before scrambling changes the first 8 bytes.
        // Blank pieces are scrambled as well; class 0x00 marks them, while mark_blank = false
        // sends them as ordinary 0x0A sectors.
        const bool blank =
            std::all_of(piece.begin(), piece.end(), [](uint8_t b) { return b == 0xFF; });
        scramble(piece.data(), kKey);
        const Bytes s = make_sector(mark_blank && blank ? 0x00 : 0x0A, opcode,
                                    uint32_t(address + at), uint16_t(n), piece);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

// The reader gets the same key that program_sectors scrambles with, so what it programs is the
// clear data.
ReaderOptions erased_flash()
{
    ReaderOptions o;
    o.device_key = kKey;
    o.cartridge.flash_size = 0x80000;
    return o; // no image: the chip reads erased
}

// The step of 31 is odd, so any 256 bytes in a row hold every value once and neighbours always
// differ. No chunk is therefore blank by accident. With seed 7 the bytes start 7, 38, 69.
Bytes pattern(uint8_t seed)
{
    Bytes b(kBank);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 31 + seed);
    return b;
}

} // namespace

TEST(Descrambling, PublishedVectorWithLittleEndianHalves)
{
    // Blowfish vector: key 30 00 00 00 00 00 00 00, plaintext
    // 1000000000000001, ciphertext 7D856F9A613063F2; each 32-bit half as the
    // program stores it, least significant byte first.
    ReaderOptions o = erased_flash();
    o.device_key = {0x30, 0, 0, 0, 0, 0, 0, 0};
    HostSide s(o);
    s.write_io(0xC0002, 255);
    Bytes chunk(16, 0xEE);
    const uint8_t cipher[8] = {0x9A, 0x6F, 0x85, 0x7D, 0xF2, 0x63, 0x30, 0x61};
    std::copy(cipher, cipher + 8, chunk.begin());
    ASSERT_TRUE(s.app(0x0A, 0x20000, 16, chunk));
    const Bytes expected = {0x00, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x00,
                            0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, 16), expected);
}

class ProgramOpcode : public testing::TestWithParam<uint8_t> {};
INSTANTIATE_TEST_SUITE_P(AllThree, ProgramOpcode, testing::Values(0x0A, 0x0B, 0x0C));

TEST_P(ProgramOpcode, BankLandsExactlyAndTracesAsOneCommand)
{
    HostSide s(erased_flash());
    const Bytes data = pattern(7);
    s.write_io(0xC0002, 250);
    ASSERT_TRUE(s.send(program_sectors(GetParam(), 0x20000, data)));
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, kBank), data);
    const std::vector<TraceEntry> trace = s.reader->trace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1].opcode, GetParam());
    EXPECT_EQ(trace[1].address, 0x20000u);
    EXPECT_EQ(trace[1].length, kBank);
    const size_t chunk = GetParam() == 0x0C ? 480 : 500;
    EXPECT_EQ(trace[1].chunk_lengths.size(), (kBank + chunk - 1) / chunk);
    EXPECT_EQ(trace[1].chunk_lengths.back(), kBank % chunk);
    EXPECT_EQ(s.reader->counters().rejected_sectors, 0);
}

TEST(Programming, CannotSetBitsOverNonErasedData)
{
    HostSide s(erased_flash());
    s.write_io(0xC0002, 255);
    const Bytes first = pattern(1), second = pattern(0x5A);
    s.send(program_sectors(0x0A, 0x20000, first));
    s.send(program_sectors(0x0A, 0x20000, second));
    Bytes expected(kBank);
    for (size_t i = 0; i < kBank; ++i)
        expected[i] = first[i] & second[i];
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, kBank), expected);
}

TEST(Programming, IsRefusedWhileTheChipErases)
{
    HostSide s(erased_flash());
    s.chip_erase();
    s.write_io(0xC0002, 255);
    s.send(program_sectors(0x0A, 0x20000, pattern(3)));
    EXPECT_GT(s.reader->counters().refused_programming, 0);
}

TEST(BlankMark, NonBlankChunkMarkedBlankIsFlaggedAndNotProgrammed)
{
    HostSide s(erased_flash());
    s.write_io(0xC0002, 255);
    Bytes chunk(500, 0xFF);
    chunk[100] = 0x00;
    scramble(chunk.data(), kKey);
    ASSERT_TRUE(s.send(make_sector(0x00, 0x0A, 0x20000, 500, chunk)));
    EXPECT_EQ(s.reader->counters().non_blank_marked_chunks, 1);
    EXPECT_EQ(s.reader->counters().rejected_sectors, 0);
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, 500), Bytes(500, 0xFF));
}

TEST(BlankMark, BlankChunksAreCountedAndUnmarkedOnesFlagged)
{
    HostSide s(erased_flash());
    s.write_io(0xC0002, 255);
    Bytes data = pattern(9);
    std::fill(data.begin() + 500, data.begin() + 1500, 0xFF); // chunks 1 and 2
    s.send(program_sectors(0x0A, 0x20000, data));
    EXPECT_EQ(s.reader->trace().back().blank_chunks, 2);
    EXPECT_EQ(s.reader->counters().unmarked_blank_chunks, 0);
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, kBank), data);

    s.send(program_sectors(0x0A, 0x20000, data, false));
    EXPECT_EQ(s.reader->counters().unmarked_blank_chunks, 2);
}
