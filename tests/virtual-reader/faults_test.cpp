// Faults and time: what the program's error paths are tested with.
#include "host_side.h"
#include "support/virtual_clock.h"
#include "support/virtual_clock_time.h"

#include <gtest/gtest.h>

TEST(Faults, UnplugAfterNCommandsFailsEveryFileOperation)
{
    ReaderOptions o;
    o.faults.unplug_after_commands = 2;
    HostSide s(o);
    EXPECT_TRUE(s.app(0x01));
    EXPECT_FALSE(s.read("H-DRIVER.DMP", 0x8000, 16).empty());
    EXPECT_TRUE(s.app(0x01));
    EXPECT_FALSE(s.app(0x01));
    EXPECT_EQ(s.volume.open_uncached("H-DRIVER.DMP"), nullptr);
    EXPECT_EQ(s.volume.open_uncached("DUMP.ROM"), nullptr);
    EXPECT_EQ(s.reader->counters().command_files, 2);
}

TEST(Faults, CommandFileThatCannotBeCreated)
{
    HostSide s;
    ReaderFaults f;
    f.command_file_cannot_be_created = true;
    s.reader->set_faults(f);
    EXPECT_EQ(s.volume.create_file("CMD.CMD"), nullptr);
    EXPECT_EQ(s.identification(), "WSC_PCB02_FW301") << "the drive itself is still there";
}

TEST(Faults, CorruptedRepliesDifferFromTheCartridge)
{
    HostSide s;
    s.app(0x04, 0xFFFF0, 16);
    const Bytes good = s.reply(16);
    ReaderFaults f;
    f.corrupt_replies = true;
    s.reader->set_faults(f);
    s.app(0x04, 0xFFFF0, 16);
    const Bytes bad = s.reply(16);
    ASSERT_EQ(bad.size(), good.size());
    for (size_t i = 0; i < good.size(); ++i)
        EXPECT_NE(bad[i], good[i]) << i;
}

TEST(VirtualTime, EveryCommandAndReadAdvancesTheProgramsClock)
{
    VirtualClock clock;
    ReaderOptions o;
    o.link = LinkModel::usb_full_speed();
    auto reader = std::make_shared<VirtualReader>(o, std::make_shared<VirtualClockTime>(clock));
    ReaderVolume volume(reader);

    auto f = volume.create_file("CMD.CMD");
    const Bytes init = make_sector(0x0A, 0x01);
    f->write(init.data(), 512);
    f->close();
    // A 1 ms frame per access, then the bytes at 1,216,000 B/s.
    const int64_t after_command = clock.now_us();
    EXPECT_EQ(after_command, 1000 + 421);

    auto window = volume.open_uncached("DUMP.ROM");
    Bytes bank(0x10000);
    window->read(bank.data(), int64_t(bank.size()));
    EXPECT_EQ(clock.now_us() - after_command, 1000 + 53894);
}

TEST(VirtualTime, SlowBlockWriteCostsMoreThanFiveSeconds)
{
    ReaderOptions o;
    o.faults.slow_block_write_us = kSlowBlockWriteUs;
    HostSide s(o);
    const int64_t before = s.reader->clock().now_us();
    Bytes chunk(500, 0x00);
    s.app(0x0A, 0x20000, 500, chunk);
    EXPECT_GE(s.reader->clock().now_us() - before, 6'000'000);
    const int64_t after = s.reader->clock().now_us();
    s.app(0x01);
    EXPECT_LT(s.reader->clock().now_us() - after, 1000) << "other commands stay fast";
}
