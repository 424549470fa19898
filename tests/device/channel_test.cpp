// The channel's read rules and its guard against bad arguments.
#include "bootloader_commands.h"
#include "cartridge_commands.h"
#include "reader_fixture.h"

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
    // Two bytes are asked for, but the volume is read for 1024 and that is the number returned.
    // Callers can't take the result as the count of bytes copied; the third byte stays 0xEE to
    // show that only two were.
    EXPECT_EQ(read_reply(0, dest, 2), 1024);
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
    // The shifted term makes neighbouring blocks of 1024 differ: offset 0 holds 0x00 and offset
    // 0x20000 holds 0x80, so a read from the wrong block is noticed.
    for (size_t i = 0; i < rom.size(); ++i)
        rom[i] = static_cast<uint8_t>(i ^ (i >> 10));
    reader->put("DUMP.ROM", rom);
    // The shared reply buffer is marked so that any use of it shows. A read of 1024 must go past
    // it and leave the mark whole.
    std::fill(reply_buffer(), reply_buffer() + 1024, 0x5C);

    std::vector<uint8_t> dest(1024);
    EXPECT_EQ(read_window(0x20000, dest.data(), 1024), 1024);
    EXPECT_TRUE(std::equal(dest.begin(), dest.end(), rom.begin() + 0x20000));
    ASSERT_EQ(reader->reads.size(), 1u);
    EXPECT_EQ(reader->reads[0].name, "DUMP.ROM");
    EXPECT_EQ(reader->reads[0].offset, 0x20000u);
    EXPECT_EQ(reader->reads[0].count, 1024);
    EXPECT_TRUE(
        std::all_of(reply_buffer(), reply_buffer() + 1024, [](uint8_t b) { return b == 0x5C; }));
}

TEST_F(Channel, FailedShortReadHandsOverZerosNotTheLastReply)
{
    put_reply({0xFF, 0x00});
    uint8_t dest[2] = {};
    // This read leaves FF 00 in the destination. The failed one after it must overwrite that with
    // zeros, or the old reply would pass for a new one.
    ASSERT_EQ(read_reply(0, dest, 2), 1024);
    reader->refuse_replies = true;
    EXPECT_EQ(read_reply(0, dest, 2), 0);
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
    // The second term keeps the pattern from repeating every 256 bytes, so a reply taken from a
    // wrong offset does not match by chance.
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    reader->put("H-DRIVER.DMP", file);

    std::vector<uint8_t> dest(c.count);
    EXPECT_EQ(read_maintenance_reply("E:\\H-DRIVER.DMP", dest.data(), c.count, c.offset), c.result);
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
    // The file ends 8 bytes after 0x8000, so only half of the 16 bytes exist. That counts as a
    // failure with result 0, not as a short success of 8.
    reader->put("H-DRIVER.DMP", std::vector<uint8_t>(0x8008, 0x41));
    uint8_t dest[16] = {};
    EXPECT_EQ(read_maintenance_reply("E:\\H-DRIVER.DMP", dest, 16, 0x8000), 0);
}

TEST_F(Channel, EmptySendStillCreatesTheCommandFile)
{
    uint8_t none[1] = {};
    // The result 0 is the same as for a failed send; only the recorded empty command tells that
    // the file was created.
    EXPECT_EQ(send_command_sectors(none, 0), 0);
    ASSERT_EQ(reader->commands.size(), 1u);
    EXPECT_TRUE(reader->commands[0].empty());
}

TEST_F(Channel, CommandFileThatCannotBeCreatedSendsNothing)
{
    reader->refuse_commands = true;
    std::vector<uint8_t> sectors(1024);
    // The normal, the maintenance and the bootloader way of sending are each tried with a valid
    // length, so the 0 can only come from the refused file.
    EXPECT_EQ(send_command_sectors(sectors.data(), 1024), 0);
    EXPECT_EQ(maintenance::send_command_sectors(sectors.data(), 1024), 0);
    EXPECT_EQ(bl_write_block(0x8004000, std::vector<uint8_t>(1024).data(), 1024), 0);
}

// Calls with a null destination, a negative count or a length that is not
// whole sectors return 0, leave memory alone and send nothing.
struct BadCall {
    const char *name;
    // The wrapper lets calls with different signatures share one table. Calls that test a null
    // destination ignore the buffer.
    std::function<int(uint8_t *)> call; // given a 1024-byte buffer of 0xEE
};

void PrintTo(const BadCall &c, std::ostream *os)
{
    *os << c.name;
}

class BadArguments : public Channel, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadArguments, ReturnZeroAndTouchNothing)
{
    std::vector<uint8_t> buffer(1024, 0xEE);
    EXPECT_EQ(GetParam().call(buffer.data()), 0);
    EXPECT_EQ(buffer, std::vector<uint8_t>(1024, 0xEE));
    EXPECT_TRUE(reader->commands.empty());
}

// The negative lengths include whole multiples, such as -512 for a send and -1024 for a window
// read, so they must be refused for their sign. 500 and 513 are not multiples of 512, and 1000 is
// not a multiple of the 1024-byte piece that bl_write_block takes.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadArguments,
    ::testing::Values(
        BadCall{"send_not_whole_sectors", [](uint8_t *b) { return send_command_sectors(b, 500); }},
        BadCall{"send_negative", [](uint8_t *b) { return send_command_sectors(b, -512); }},
        BadCall{"send_null", [](uint8_t *) { return send_command_sectors(nullptr, 512); }},
        BadCall{"maintenance_send_not_whole_sectors",
                [](uint8_t *b) { return maintenance::send_command_sectors(b, 513); }},
        BadCall{"read_reply_null", [](uint8_t *) { return read_reply(0, nullptr, 2); }},
        BadCall{"read_reply_negative", [](uint8_t *b) { return read_reply(0, b, -1); }},
        BadCall{"read_window_null", [](uint8_t *) { return read_window(0x20000, nullptr, 65536); }},
        BadCall{"read_window_negative", [](uint8_t *b) { return read_window(0x20000, b, -1024); }},
        BadCall{"read_file_unbuffered_null",
                [](uint8_t *) { return read_file_unbuffered("E:\\DUMP.ROM", nullptr, 16, 0); }},
        BadCall{"read_file_unbuffered_negative",
                [](uint8_t *b) { return read_file_unbuffered("E:\\DUMP.ROM", b, -16, 0); }},
        BadCall{"read_maintenance_reply_null",
                [](uint8_t *) {
                    return read_maintenance_reply("E:\\H-DRIVER.DMP", nullptr, 16, 0x8000);
                }},
        BadCall{"read_maintenance_reply_negative",
                [](uint8_t *b) { return read_maintenance_reply("E:\\H-DRIVER.DMP", b, -2, 0); }},
        BadCall{"read_cartridge_null",
                [](uint8_t *) { return read_cartridge(0x10000, nullptr, 20000); }},
        BadCall{"read_cartridge_negative",
                [](uint8_t *b) { return read_cartridge(0x10000, b, -1); }},
        BadCall{"read_cartridge_block_null",
                [](uint8_t *) { return read_cartridge_block(0x10000, nullptr, 2); }},
        BadCall{"read_device_key_null", [](uint8_t *) { return read_device_key(nullptr); }},
        BadCall{"write_save_blocks_null",
                [](uint8_t *) { return write_save_blocks(0x10000, nullptr, 500); }},
        BadCall{"write_save_blocks_negative",
                [](uint8_t *b) { return write_save_blocks(0x10000, b, -500); }},
        BadCall{"program_null",
                [](uint8_t *) { return program_blocks_fast(0x20000, nullptr, 480); }},
        BadCall{"program_negative",
                [](uint8_t *b) { return program_blocks_stable(0x20000, b, -8); }},
        BadCall{"bl_write_block_not_whole_pieces",
                [](uint8_t *b) { return bl_write_block(0x8004000, b, 1000); }},
        BadCall{"bl_write_block_null",
                [](uint8_t *) { return bl_write_block(0x8004000, nullptr, 1024); }},
        BadCall{"bl_read_device_key_null",
                [](uint8_t *) { return bl_read_device_key(nullptr, 8) ? 1 : 0; }}),
    [](const ::testing::TestParamInfo<BadCall> &info) { return std::string(info.param.name); });

// Outputs must never land on the reader's drive, whatever the file is called.
TEST_F(Channel, ReaderDriveIsKnownByItsReplyFile)
{
    EXPECT_TRUE(on_reader_drive("E:\\CMD.CMD"));
    // The named file does not have to exist; what counts is the drive it would land on.
    EXPECT_TRUE(on_reader_drive("E:\\dump.ws"));
    // F is removable like the reader but holds no reply file, so being removable is not enough.
    vhost.add_drive('F', true, "DATA", std::make_shared<MemoryVolume>());
    EXPECT_FALSE(on_reader_drive("F:\\dump.ws"));
    const std::string folder = ::testing::TempDir();
    EXPECT_FALSE(on_reader_drive((folder + "dump.ws").c_str()));
    // A path without a drive letter, and a null one, count as not being on the reader.
    EXPECT_FALSE(on_reader_drive("dump.ws"));
    EXPECT_FALSE(on_reader_drive(nullptr));
}

// After a run, a path names the drive its letter names now: a status line or
// an output check must not read the last run's reader, which may be gone.
TEST_F(Channel, PathsReachTheDriveTheirLetterNamesNow)
{
    // The volume outlives its removal, because the fixture still holds it. A path wrongly kept on
    // the old volume would therefore still work, and would show in its recorded reads at the end.
    vhost.remove_drive('E');
    auto stick = std::make_shared<RecordingVolume>();
    vhost.add_drive('E', true, "STICK", stick);
    EXPECT_FALSE(on_reader_drive("E:\\dump.ws"));
    std::string identification;
    // The stick has the reader's old letter but no reply file, so the read must fail and not
    // return the earlier identification.
    EXPECT_FALSE(read_identification('E', &identification));

    auto other = std::make_shared<RecordingVolume>();
    other->put("H-DRIVER.DMP", reply_file("WSC_PCB02_FW300"));
    vhost.remove_drive('E');
    vhost.add_drive('E', true, "WSC", other);
    ASSERT_TRUE(read_identification('E', &identification));
    EXPECT_EQ(identification, "WSC_PCB02_FW300");
    EXPECT_TRUE(reader->reads.empty());
}

// A reader resolved under one host is no reader of the next: without a new
// discovery nothing reaches the earlier volume, and paths go to the new host.
TEST_F(Channel, AnotherHostDropsTheResolvedReaders)
{
    VirtualHost next;
    auto other = std::make_shared<RecordingVolume>();
    other->put("H-DRIVER.DMP", reply_file("WSC_PCB02_FW300"));
    next.add_drive('E', true, "WSC", other);
    set_host(&next);

    std::vector<uint8_t> sector(kSectorSize, 0);
    // The new host has a reader at the same letter, yet sending still returns 0: these calls take
    // no path and depend on a reader found by discovery, which has not run for this host.
    EXPECT_EQ(send_command_sectors(sector.data(), kSectorSize), 0);
    EXPECT_EQ(maintenance::send_command_sectors(sector.data(), kSectorSize), 0);
    uint8_t dest[16];
    EXPECT_EQ(read_reply(0, dest, 16), 0);
    // This call names its drive in the path, so it needs no discovery and reads from the new
    // host's volume.
    EXPECT_EQ(read_maintenance_reply("E:\\H-DRIVER.DMP", dest, 16, kIdentificationOffset), 16);
    // The identification is 15 characters long, so the last of the 16 bytes is left out of the
    // comparison.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(dest), 15), "WSC_PCB02_FW300");
    EXPECT_TRUE(reader->commands.empty());
    EXPECT_TRUE(reader->reads.empty());
}

} // namespace
