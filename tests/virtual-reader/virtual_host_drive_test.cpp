// The reader attached as drive E: of the program's virtual host, as the
// program's own tests attach it.
#include "host_side.h"
#include "support/virtual_clock_time.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

TEST(VirtualHostDrive, CommandAndReplyGoThroughDriveLetterPaths)
{
    // The reader's time source is built on this clock, which is how the last check can see the
    // time it spent.
    VirtualClock clock;
    ReaderOptions options;
    options.cartridge.rom = sample_rom::generate();
    auto reader =
        std::make_shared<VirtualReader>(options, std::make_shared<VirtualClockTime>(clock));
    VirtualHost host;
    host.add_drive('E', true, "WSC", std::make_shared<ReaderVolume>(reader));

    // 0xFFFF6 plus 10 is 0x100000, the end of the address space. At reset that range shows bank
    // 255, so the reply must equal the last ten bytes of the image.
    const Bytes cmd = make_sector(0x0A, 0x04, 0xFFFF6, 10);
    std::unique_ptr<HostFile> f = host.create_file("E:\\CMD.CMD");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->write(cmd.data(), 512), 512);
    ASSERT_TRUE(f->close());

    std::unique_ptr<HostFile> reply = host.open_uncached("E:\\H-DRIVER.DMP");
    ASSERT_NE(reply, nullptr);
    Bytes header(10);
    ASSERT_EQ(reply->read(header.data(), 10), 10);
    EXPECT_EQ(header, Bytes(options.cartridge.rom.end() - 10, options.cartridge.rom.end()));
    EXPECT_GT(clock.now_us(), 0) << "the reader spends the program's virtual time";
}
