// The application command set: how reads are cut into requests, how data
// commands are cut into sectors, scrambling of programming chunks, and what
// the commands hand over when the reader does not answer.
#include "device/blowfish.h"
#include "device/cartridge_commands.h"
#include "nettle_reference.h"
#include "support/reader_fixture.h"

#include <functional>
#include <utility>

namespace {

// Cartridge content as the stand-in reader serves it.
uint8_t cartridge_byte(uint32_t address)
{
    // The first term alone repeats every 256 bytes. Adding the address shifted by 8 makes the
    // 8192-byte requests differ: 0x10000 gives 0x00 and 0x12000 gives 0x20, so data copied from
    // the wrong request shows up. The pattern as a whole repeats every 65536 bytes.
    return static_cast<uint8_t>(address * 7 + (address >> 8));
}

const uint8_t kDeviceKey[8] = {0x13, 0x57, 0x9B, 0xDF, 0x02, 0x46, 0x8A, 0xCE};

class CartridgeCommands : public ReaderTest {
  protected:
    // Answers read requests (0x0A 0x04) with cartridge bytes.
    void serve_reads()
    {
        // The handler runs on the commands the volume receives and puts the reply in place, so
        // that the read following the request finds it.
        reader->on_command = [this](RecordingVolume &, const std::vector<uint8_t> &cmd) {
            // Anything but a single sector with this class and opcode is ignored, and an earlier
            // reply then stays where it is.
            if (cmd.size() != static_cast<size_t>(kSectorSize) || cmd[1] != 0x0A || cmd[2] != 0x04)
                return;
            // The request carries the address in bytes 3 to 6 and the length in bytes 7 and 8,
            // both little-endian. The reply is exactly as long as asked.
            std::vector<uint8_t> reply(le16_at(cmd, 7));
            for (size_t i = 0; i < reply.size(); ++i)
                reply[i] = cartridge_byte(le32_at(cmd, 3) + static_cast<uint32_t>(i));
            put_reply(reply);
        };
    }
};

// The result is kept apart from the count because they differ for a short read: asking for 100
// bytes returns 1024, the size of the read made on the reply file, while only 100 bytes are handed
// over.
struct ReadCase {
    const char *name;
    int count;
    int result;
    std::vector<std::pair<uint32_t, uint32_t>> requests; // address, length
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadCartridge : public CartridgeCommands, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCartridge, CutsIntoRequestsOfAtMost8192)
{
    const ReadCase &c = GetParam();
    serve_reads();
    std::vector<uint8_t> dest(c.count, 0xEE);
    EXPECT_EQ(read_cartridge(session, 0x10000, dest.data(), c.count), c.result);

    ASSERT_EQ(reader->commands.size(), c.requests.size());
    for (size_t i = 0; i < c.requests.size(); ++i) {
        EXPECT_EQ(le32_at(reader->commands[i], 3), c.requests[i].first) << "request " << i;
        EXPECT_EQ(le16_at(reader->commands[i], 7), c.requests[i].second) << "request " << i;
    }
    for (int i = 0; i < c.count; ++i)
        ASSERT_EQ(dest[i], cartridge_byte(0x10000 + i)) << "byte " << i;
}

// 20000 bytes are cut into 8192 + 8192 + 3616, with the address moving on by 0x2000 each time.
// 65536 divides evenly into 8 requests and must not be followed by an empty ninth.
INSTANTIATE_TEST_SUITE_P(
    Counts, ReadCartridge,
    ::testing::Values(
        ReadCase{"bytes_20000", 20000, 20000, {{0x10000, 8192}, {0x12000, 8192}, {0x14000, 3616}}},
        ReadCase{"bytes_8192", 8192, 8192, {{0x10000, 8192}}},
        ReadCase{"bytes_65536",
                 65536,
                 65536,
                 {{0x10000, 8192},
                  {0x12000, 8192},
                  {0x14000, 8192},
                  {0x16000, 8192},
                  {0x18000, 8192},
                  {0x1A000, 8192},
                  {0x1C000, 8192},
                  {0x1E000, 8192}}},
        ReadCase{"short_read_reports_1024", 100, 1024, {{0x10000, 100}}}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST_F(CartridgeCommands, ReadCartridgeWithoutAReplyHandsOverZeros)
{
    serve_reads();
    std::vector<uint8_t> dest(20000);
    ASSERT_EQ(read_cartridge(session, 0x10000, dest.data(), 20000), 20000);
    reader->refuse_replies = true;
    EXPECT_EQ(read_cartridge(session, 0x10000, dest.data(), 20000), 0);
    EXPECT_EQ(dest, std::vector<uint8_t>(20000, 0));
}

TEST_F(CartridgeCommands, ReadBlockWhoseRequestCannotBeSentHandsOverNoOldReply)
{
    serve_reads();
    std::vector<uint8_t> dest(16);
    ASSERT_EQ(read_cartridge_block(session, 0x10000, dest.data(), 16), 1024);
    reader->refuse_commands = true;
    EXPECT_EQ(read_cartridge_block(session, 0x10000, dest.data(), 16), 0);
    EXPECT_EQ(dest, std::vector<uint8_t>(16, 0));
}

TEST_F(CartridgeCommands, WriteSaveBlocksSends132SectorsInOneWrite)
{
    std::vector<uint8_t> data(65536);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = cartridge_byte(static_cast<uint32_t>(i));
    const std::vector<uint8_t> original = data;

    EXPECT_EQ(write_save_blocks(session, 0x10000, data.data(), 65536), 132 * kSectorSize);
    ASSERT_EQ(reader->commands.size(), 1u);
    ASSERT_EQ(reader->commands[0].size(), 132u * kSectorSize);
    for (size_t k = 0; k < 132; ++k) {
        const std::vector<uint8_t> s = sector_of(reader->commands[0], k);
        const uint32_t length = k < 131 ? 500 : 36;
        ASSERT_EQ(s[0], 0x5A);
        ASSERT_EQ(s[1], 0x0A);
        ASSERT_EQ(s[2], 0x06);
        ASSERT_EQ(le32_at(s, 3), 0x10000 + 500 * k) << "sector " << k;
        ASSERT_EQ(le16_at(s, 7), length) << "sector " << k;
        ASSERT_TRUE(std::equal(s.begin() + 9, s.begin() + 9 + length, original.begin() + 500 * k))
            << "sector " << k;
        ASSERT_TRUE(
            std::all_of(s.begin() + 9 + length, s.begin() + 510, [](uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(le32_at(sector_of(reader->commands[0], 131), 3), 0x1FFDCu);
    EXPECT_EQ(data, original);
}

struct ProgramCase {
    const char *name;
    int (*program)(ReaderSession &, int, uint8_t *, int);
    uint8_t opcode;
    uint32_t chunk;
    size_t sectors;
    uint32_t last_address;
    uint32_t last_length;
};

void PrintTo(const ProgramCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgramBlocks : public CartridgeCommands,
                      public ::testing::WithParamInterface<ProgramCase> {};

// The reader must get back every byte: the first 8 of each chunk after
// undoing the scrambling with the device key, the rest as they were.
TEST_P(ProgramBlocks, ABankGoesInOneWriteWithEachChunkScrambled)
{
    const ProgramCase &c = GetParam();
    blowfish_set_key(&session.scrambling(), kDeviceKey);
    std::vector<uint8_t> data(65536);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = cartridge_byte(static_cast<uint32_t>(i));
    const std::vector<uint8_t> original = data;

    EXPECT_EQ(c.program(session, 0x20000, data.data(), 65536),
              static_cast<int>(c.sectors * kSectorSize));
    ASSERT_EQ(reader->commands.size(), 1u);
    ASSERT_EQ(reader->commands[0].size(), c.sectors * kSectorSize);
    for (size_t k = 0; k < c.sectors; ++k) {
        const std::vector<uint8_t> s = sector_of(reader->commands[0], k);
        const uint32_t at = c.chunk * k;
        const uint32_t length = k + 1 < c.sectors ? c.chunk : c.last_length;
        ASSERT_EQ(s[1], 0x0A) << "sector " << k;
        ASSERT_EQ(s[2], c.opcode);
        ASSERT_EQ(le32_at(s, 3), 0x20000 + at) << "sector " << k;
        ASSERT_EQ(le16_at(s, 7), length) << "sector " << k;
        const auto plain = reader_decrypt(kDeviceKey, &s[9]);
        ASSERT_TRUE(std::equal(plain.begin(), plain.end(), original.begin() + at))
            << "sector " << k;
        ASSERT_TRUE(std::equal(s.begin() + 9, s.begin() + 17, data.begin() + at))
            << "caller's copy, sector " << k;
        ASSERT_TRUE(std::equal(s.begin() + 17, s.begin() + 9 + length, original.begin() + at + 8))
            << "sector " << k;
        ASSERT_TRUE(
            std::all_of(s.begin() + 9 + length, s.begin() + 510, [](uint8_t b) { return b == 0; }));
    }
    const std::vector<uint8_t> last = sector_of(reader->commands[0], c.sectors - 1);
    EXPECT_EQ(le32_at(last, 3), c.last_address);
}

// Chunks of 500 give 131 full sectors and 36 bytes at 0x2FFDC. Chunks of 480 give 136 full
// sectors, 65280 bytes, and 256 bytes at 0x2FF00.
INSTANTIATE_TEST_SUITE_P(
    BurnTypes, ProgramBlocks,
    ::testing::Values(ProgramCase{"stable", program_blocks_stable, 0x0A, 500, 132, 0x2FFDC, 36},
                      ProgramCase{"high", program_blocks_high, 0x0B, 500, 132, 0x2FFDC, 36},
                      ProgramCase{"fast", program_blocks_fast, 0x0C, 480, 137, 0x2FF00, 256}),
    [](const ::testing::TestParamInfo<ProgramCase> &info) { return std::string(info.param.name); });

TEST_F(CartridgeCommands, BlankChunkGetsClass00AndIsScrambledAllTheSame)
{
    blowfish_set_key(&session.scrambling(), kDeviceKey);
    std::vector<uint8_t> data(1000, 0xFF);
    data[999] = 0x00; // the second chunk is not blank

    EXPECT_EQ(program_blocks_stable(session, 0x20000, data.data(), 1000), 2 * kSectorSize);
    ASSERT_EQ(reader->commands.size(), 1u);
    const std::vector<uint8_t> blank = sector_of(reader->commands[0], 0);
    const std::vector<uint8_t> full = sector_of(reader->commands[0], 1);
    EXPECT_EQ(blank[1], 0x00);
    EXPECT_EQ(full[1], 0x0A);

    const auto plain = reader_decrypt(kDeviceKey, &blank[9]);
    EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.end()), std::vector<uint8_t>(8, 0xFF));
    EXPECT_NE(std::vector<uint8_t>(blank.begin() + 9, blank.begin() + 17),
              std::vector<uint8_t>(8, 0xFF));
    EXPECT_TRUE(std::equal(blank.begin() + 9, blank.begin() + 17, data.begin()))
        << "caller's buffer scrambled too";
    EXPECT_TRUE(
        std::all_of(blank.begin() + 17, blank.begin() + 509, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(
        std::all_of(data.begin() + 8, data.begin() + 500, [](uint8_t b) { return b == 0xFF; }));
}

// A last chunk shorter than a block: the sector carries the whole encrypted
// block, the caller's buffer is not written past its end.
TEST_F(CartridgeCommands, ShortLastChunkStaysInsideTheCallersData)
{
    blowfish_set_key(&session.scrambling(), kDeviceKey);
    std::vector<uint8_t> data(508, 0x11);
    data.push_back(0x5E); // guard byte after the 503 bytes handed over
    std::fill(data.begin() + 500, data.begin() + 503, 0x22);

    EXPECT_EQ(program_blocks_high(session, 0x20000, data.data(), 503), 2 * kSectorSize);
    const std::vector<uint8_t> tail = sector_of(reader->commands[0], 1);
    EXPECT_EQ(le16_at(tail, 7), 3u);
    const auto plain = reader_decrypt(kDeviceKey, &tail[9]);
    EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.end()),
              (std::vector<uint8_t>{0x22, 0x22, 0x22, 0, 0, 0, 0, 0}));
    EXPECT_EQ(data[503], 0x11);
    EXPECT_EQ(data.back(), 0x5E);
}

TEST_F(CartridgeCommands, ReadStatusAfterAFailedReadIsZeroNotAnOldValue)
{
    put_reply({0xFF, 0x00});
    bool ok = false;
    EXPECT_EQ(read_status(session, 0x20000, &ok), 0x00FF);
    EXPECT_TRUE(ok);
    const std::vector<uint8_t> status = sector_of(reader->commands.back(), 0);
    EXPECT_EQ(status[2], 0x05);
    EXPECT_EQ(le32_at(status, 3), 0x20000u);
    EXPECT_EQ(le16_at(status, 7), 2u);

    reader->refuse_replies = true;
    EXPECT_EQ(read_status(session, 0x20000, &ok), 0);
    EXPECT_FALSE(ok);
    reader->refuse_replies = false;
    reader->refuse_commands = true;
    EXPECT_EQ(read_status(session, 0x20000, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(CartridgeCommands, DeviceKeyHandsOver16BytesOrZeros)
{
    std::vector<uint8_t> reply(16);
    for (int i = 0; i < 16; ++i)
        reply[i] = static_cast<uint8_t>(0xA0 + i);
    put_reply(reply);
    uint8_t key[16] = {};
    EXPECT_EQ(read_device_key(session, key), 1024);
    EXPECT_EQ(std::vector<uint8_t>(key, key + 16), reply);

    reader->refuse_replies = true;
    EXPECT_EQ(read_device_key(session, key), 0);
    EXPECT_EQ(std::vector<uint8_t>(key, key + 16), std::vector<uint8_t>(16, 0));
}

TEST_F(CartridgeCommands, InitReportsAReaderThatTakesNoCommands)
{
    reader->refuse_commands = true;
    EXPECT_EQ(init_device(session), 0);
    EXPECT_EQ(write_io(session, 0xC0002, 1), 0);
    EXPECT_TRUE(reader->commands.empty());
}

} // namespace
