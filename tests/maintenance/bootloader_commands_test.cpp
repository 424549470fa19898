// The bootloader command set on the maintenance side of the channel.
#include "maintenance/bootloader_commands.h"
#include "support/reader_fixture.h"

namespace {

using BootloaderCommands = ReaderTest;

TEST_F(BootloaderCommands, WriteBlockOf1024BytesIsOneFileOfFourSectors)
{
    std::vector<uint8_t> data(1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 3 + (i >> 8));

    EXPECT_EQ(bl_write_block(session, 0x8008C00, data.data(), 1024), 2048);
    ASSERT_EQ(reader->commands.size(), 1u);
    ASSERT_EQ(reader->commands[0].size(), 2048u);
    for (size_t k = 0; k < 4; ++k) {
        const std::vector<uint8_t> s = sector_of(reader->commands[0], k);
        EXPECT_EQ(s[0], 0x5A);
        EXPECT_EQ(s[1], 0xF0);
        EXPECT_EQ(s[2], 0xE4);
        EXPECT_EQ(le32_at(s, 3), 0x8008C00 + 0x100 * k);
        EXPECT_EQ(s[7], 0x00);
        EXPECT_EQ(s[8], 0x01);
        EXPECT_EQ(std::vector<uint8_t>(s.begin() + 9, s.begin() + 12), std::vector<uint8_t>(3, 0));
        EXPECT_TRUE(std::equal(s.begin() + 12, s.begin() + 268, data.begin() + 256 * k))
            << "sector " << k;
        EXPECT_TRUE(
            std::all_of(s.begin() + 268, s.begin() + 510, [](uint8_t b) { return b == 0; }));
    }
}

TEST_F(BootloaderCommands, ChecksumIsLowByteFirst)
{
    put_reply({0x34, 0x12});
    EXPECT_EQ(bl_read_checksum(session, 0x8004000), 0x1234);
}

// A checksum that did not come from this request must not pass for one.
TEST_F(BootloaderCommands, ChecksumWithoutAnAnswerIsZero)
{
    put_reply({0x34, 0x12});
    reader->refuse_replies = true;
    EXPECT_EQ(bl_read_checksum(session, 0x8004000), 0);
    reader->refuse_replies = false;
    reader->refuse_commands = true;
    EXPECT_EQ(bl_read_checksum(session, 0x8004000), 0);
}

TEST_F(BootloaderCommands, DeviceKeyNeedsTheCommandAndTheReply)
{
    put_reply({1, 2, 3, 4, 5, 6, 7, 8});
    uint8_t key[8] = {};
    EXPECT_TRUE(bl_read_device_key(session, key, 8));
    EXPECT_EQ(std::vector<uint8_t>(key, key + 8), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    reader->refuse_replies = true;
    EXPECT_FALSE(bl_read_device_key(session, key, 8));

    reader->refuse_replies = false;
    reader->refuse_commands = true;
    reader->reads.clear();
    EXPECT_FALSE(bl_read_device_key(session, key, 8));
    EXPECT_TRUE(reader->reads.empty()) << "no read without the command";
}

} // namespace
