// The channel's read rules and its guard against bad arguments.
#include "device/cartridge_commands.h"
#include "maintenance/bootloader_commands.h"
#include "support/reader_fixture.h"

#include <functional>

namespace {

class Channel : public ReaderTest {
  protected:
    void SetUp() override
    {
        // The base set-up must come first, as the reader it provides is used on the next line.
        // Reads recorded up to then are dropped, so a test that expects exactly one read counts
        // only its own.
        ReaderTest::SetUp();
        reader->reads.clear();
    }
};

TEST_F(Channel, ShortReplyReadReads1024AndReports1024)
{
    put_reply({0x34, 0x12, 0x99});
    uint8_t dest[3] = {0xEE, 0xEE, 0xEE};
    EXPECT_EQ(read_reply(session, 0, dest, 2), 1024);
    EXPECT_EQ(dest[0], 0x34);
    EXPECT_EQ(dest[1], 0x12);
    EXPECT_EQ(dest[2], 0xEE);
    ASSERT_EQ(reader->reads.size(), 1u);
    EXPECT_EQ(reader->reads[0].name, "H-DRIVER.DMP");
    EXPECT_EQ(reader->reads[0].offset, 0u);
    EXPECT_EQ(reader->reads[0].count, 1024);
}

TEST_F(Channel, WindowReadOf1024GoesStraightToTheDestination)
{
    std::vector<uint8_t> rom(0x100000);
    for (size_t i = 0; i < rom.size(); ++i)
        rom[i] = static_cast<uint8_t>(i ^ (i >> 10));
    reader->put("DUMP.ROM", rom);
    std::fill(session.reply_buffer(), session.reply_buffer() + 1024, 0x5C);

    std::vector<uint8_t> dest(1024);
    EXPECT_EQ(read_window(session, 0x20000, dest.data(), 1024), 1024);
    EXPECT_TRUE(std::equal(dest.begin(), dest.end(), rom.begin() + 0x20000));
    ASSERT_EQ(reader->reads.size(), 1u);
    EXPECT_EQ(reader->reads[0].name, "DUMP.ROM");
    EXPECT_EQ(reader->reads[0].offset, 0x20000u);
    EXPECT_EQ(reader->reads[0].count, 1024);
    EXPECT_TRUE(std::all_of(session.reply_buffer(), session.reply_buffer() + 1024,
                            [](uint8_t b) { return b == 0x5C; }));
}

TEST_F(Channel, FailedShortReadHandsOverZerosNotTheLastReply)
{
    put_reply({0xFF, 0x00});
    uint8_t dest[2] = {};
    ASSERT_EQ(read_reply(session, 0, dest, 2), 1024);
    reader->refuse_replies = true;
    EXPECT_EQ(read_reply(session, 0, dest, 2), 0);
    EXPECT_EQ(dest[0], 0);
    EXPECT_EQ(dest[1], 0);
}

// The result is what the caller gets back, while read_at and read_count are what reaches the
// volume. Unlike read_reply, a short maintenance read returns the count asked for, 16, and not the
// 2048 read.
struct MaintenanceReadCase {
    const char *name;
    int offset;
    int count;
    int result;
    uint32_t read_at;
    int64_t read_count;
    int first_byte; // file offset of the first byte handed over
};

void PrintTo(const MaintenanceReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class MaintenanceRead : public Channel,
                        public ::testing::WithParamInterface<MaintenanceReadCase> {};

TEST_P(MaintenanceRead, FollowsTheReadRule)
{
    const MaintenanceReadCase &c = GetParam();
    std::vector<uint8_t> file(0x9000);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    reader->put("H-DRIVER.DMP", file);

    std::vector<uint8_t> dest(c.count);
    EXPECT_EQ(read_maintenance_reply(session, "E:\\H-DRIVER.DMP", dest.data(), c.count, c.offset),
              c.result);
    ASSERT_EQ(reader->reads.size(), 1u);
    EXPECT_EQ(reader->reads[0].offset, c.read_at);
    EXPECT_EQ(reader->reads[0].count, c.read_count);
    EXPECT_TRUE(std::equal(dest.begin(), dest.end(), file.begin() + c.first_byte));
}

// A short read at 0x8010 is made as 2048 bytes from 0x8000, and the bytes from 16 on are handed
// over. A read of 2048 at 0x400 keeps its own offset.
INSTANTIATE_TEST_SUITE_P(
    Offsets, MaintenanceRead,
    ::testing::Values(
        MaintenanceReadCase{"identification_at_8000", 0x8000, 16, 16, 0x8000, 2048, 0x8000},
        MaintenanceReadCase{"bytes_16_to_31_at_8010", 0x8010, 16, 16, 0x8000, 2048, 0x8010},
        MaintenanceReadCase{"checksum_at_0", 0, 2, 2, 0, 2048, 0},
        MaintenanceReadCase{"long_read_straight", 0x400, 2048, 2048, 0x400, 2048, 0x400}),
    [](const ::testing::TestParamInfo<MaintenanceReadCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(Channel, MaintenanceReadPastTheEndOfTheFileFails)
{
    reader->put("H-DRIVER.DMP", std::vector<uint8_t>(0x8008, 0x41));
    uint8_t dest[16] = {};
    EXPECT_EQ(read_maintenance_reply(session, "E:\\H-DRIVER.DMP", dest, 16, 0x8000), 0);
}

TEST_F(Channel, EmptySendStillCreatesTheCommandFile)
{
    uint8_t none[1] = {};
    EXPECT_EQ(send_command_sectors(session, none, 0), 0);
    ASSERT_EQ(reader->commands.size(), 1u);
    EXPECT_TRUE(reader->commands[0].empty());
}

TEST_F(Channel, CommandFileThatCannotBeCreatedSendsNothing)
{
    reader->refuse_commands = true;
    std::vector<uint8_t> sectors(1024);
    EXPECT_EQ(send_command_sectors(session, sectors.data(), 1024), 0);
    EXPECT_EQ(send_command_sectors(session, sectors.data(), 1024), 0);
    EXPECT_EQ(bl_write_block(session, 0x8004000, std::vector<uint8_t>(1024).data(), 1024), 0);
}

// Calls with a null destination, a negative count or a length that is not
// whole sectors return 0, leave memory alone and send nothing.
struct BadCall {
    const char *name;
    std::function<int(ReaderSession &, uint8_t *)> call; // given a 1024-byte buffer of 0xEE
};

void PrintTo(const BadCall &c, std::ostream *os)
{
    *os << c.name;
}

class BadArguments : public Channel, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadArguments, ReturnZeroAndTouchNothing)
{
    std::vector<uint8_t> buffer(1024, 0xEE);
    EXPECT_EQ(GetParam().call(session, buffer.data()), 0);
    EXPECT_EQ(buffer, std::vector<uint8_t>(1024, 0xEE));
    EXPECT_TRUE(reader->commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BadArguments,
    ::testing::Values(
        BadCall{"send_not_whole_sectors",
                [](ReaderSession &s, uint8_t *b) { return send_command_sectors(s, b, 500); }},
        BadCall{"send_negative",
                [](ReaderSession &s, uint8_t *b) { return send_command_sectors(s, b, -512); }},
        BadCall{"send_null",
                [](ReaderSession &s, uint8_t *) { return send_command_sectors(s, nullptr, 512); }},
        BadCall{"read_reply_null",
                [](ReaderSession &s, uint8_t *) { return read_reply(s, 0, nullptr, 2); }},
        BadCall{"read_reply_negative",
                [](ReaderSession &s, uint8_t *b) { return read_reply(s, 0, b, -1); }},
        BadCall{
            "read_window_null",
            [](ReaderSession &s, uint8_t *) { return read_window(s, 0x20000, nullptr, 65536); }},
        BadCall{"read_window_negative",
                [](ReaderSession &s, uint8_t *b) { return read_window(s, 0x20000, b, -1024); }},
        BadCall{"read_file_unbuffered_null",
                [](ReaderSession &s, uint8_t *) {
                    return read_file_unbuffered(s.host(), "E:\\DUMP.ROM", nullptr, 16, 0);
                }},
        BadCall{"read_file_unbuffered_negative",
                [](ReaderSession &s, uint8_t *b) {
                    return read_file_unbuffered(s.host(), "E:\\DUMP.ROM", b, -16, 0);
                }},
        BadCall{"read_maintenance_reply_null",
                [](ReaderSession &s, uint8_t *) {
                    return read_maintenance_reply(s, "E:\\H-DRIVER.DMP", nullptr, 16, 0x8000);
                }},
        BadCall{"read_maintenance_reply_negative",
                [](ReaderSession &s,
                   uint8_t *b) { return read_maintenance_reply(s, "E:\\H-DRIVER.DMP", b, -2, 0); }},
        BadCall{
            "read_cartridge_null",
            [](ReaderSession &s, uint8_t *) { return read_cartridge(s, 0x10000, nullptr, 20000); }},
        BadCall{"read_cartridge_negative",
                [](ReaderSession &s, uint8_t *b) { return read_cartridge(s, 0x10000, b, -1); }},
        BadCall{"read_cartridge_block_null",
                [](ReaderSession &s,
                   uint8_t *) { return read_cartridge_block(s, 0x10000, nullptr, 2); }},
        BadCall{"read_device_key_null",
                [](ReaderSession &s, uint8_t *) { return read_device_key(s, nullptr); }},
        BadCall{"write_save_blocks_null",
                [](ReaderSession &s,
                   uint8_t *) { return write_save_blocks(s, 0x10000, nullptr, 500); }},
        BadCall{
            "write_save_blocks_negative",
            [](ReaderSession &s, uint8_t *b) { return write_save_blocks(s, 0x10000, b, -500); }},
        BadCall{"program_null",
                [](ReaderSession &s,
                   uint8_t *) { return program_blocks_fast(s, 0x20000, nullptr, 480); }},
        BadCall{
            "program_negative",
            [](ReaderSession &s, uint8_t *b) { return program_blocks_stable(s, 0x20000, b, -8); }},
        BadCall{"bl_write_block_not_whole_pieces",
                [](ReaderSession &s, uint8_t *b) { return bl_write_block(s, 0x8004000, b, 1000); }},
        BadCall{"bl_write_block_null",
                [](ReaderSession &s,
                   uint8_t *) { return bl_write_block(s, 0x8004000, nullptr, 1024); }},
        BadCall{
            "bl_read_device_key_null",
            [](ReaderSession &s, uint8_t *) { return bl_read_device_key(s, nullptr, 8) ? 1 : 0; }}),
    [](const ::testing::TestParamInfo<BadCall> &info) { return std::string(info.param.name); });

// Outputs must never land on the reader's drive, whatever the file is called.
TEST_F(Channel, ReaderDriveIsKnownByItsReplyFile)
{
    EXPECT_TRUE(on_reader_drive(vhost, "E:\\CMD.CMD"));
    EXPECT_TRUE(on_reader_drive(vhost, "E:\\dump.ws"));
    vhost.add_drive('F', true, "DATA", std::make_shared<MemoryVolume>());
    EXPECT_FALSE(on_reader_drive(vhost, "F:\\dump.ws"));
    const std::string folder = ::testing::TempDir();
    EXPECT_FALSE(on_reader_drive(vhost, (folder + "dump.ws").c_str()));
    EXPECT_FALSE(on_reader_drive(vhost, "dump.ws"));
    EXPECT_FALSE(on_reader_drive(vhost, nullptr));
}

// A path names the drive its letter names now: an output check must not
// read a session's reader, which may be gone.
TEST_F(Channel, PathsReachTheDriveTheirLetterNamesNow)
{
    vhost.remove_drive('E');
    auto stick = std::make_shared<RecordingVolume>();
    vhost.add_drive('E', true, "STICK", stick);
    EXPECT_FALSE(on_reader_drive(vhost, "E:\\dump.ws"));
    EXPECT_TRUE(reader->reads.empty());
}

// The identification is read from the session's reader without a command,
// and a reader that shows no reply file (one restarting) is not even opened.
TEST_F(Channel, IdentificationIsReadOnlyWhereTheReplyFileIs)
{
    std::string identification;
    ASSERT_TRUE(read_identification(session, &identification));
    EXPECT_EQ(identification, "WSC_PCB02_FW301");
    EXPECT_TRUE(reader->commands.empty());

    auto restarting = std::make_shared<RecordingVolume>();
    vhost.add_drive('F', true, "WSC", restarting);
    ReaderSession other(setup_for(vhost));
    ASSERT_TRUE(other.take('F', vhost.open_volume('F')));
    EXPECT_FALSE(read_identification(other, &identification));
    EXPECT_TRUE(restarting->reads.empty());
}

} // namespace
