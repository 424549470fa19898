// The reader's framing check: what a host must get exactly right.
#include "host_side.h"

#include <gtest/gtest.h>

TEST(SectorFraming, CrcMatchesXmodemCheckValueAndKnownSectors)
{
    const char *check = "123456789";
    // 0x31C3 is the well-known CRC-16/XMODEM check value for these nine digits; the length of 9
    // keeps the string's closing zero out of the sum.
    EXPECT_EQ(reader_sector::crc16_xmodem(reinterpret_cast<const uint8_t *>(check), 9), 0x31C3);

    // Init, an I/O write of 0xFF to 0xC0002, and the bootloader init.
    struct Known {
        Bytes sector;
        uint8_t high, low;
    } known[] = {{make_sector(0x0A, 0x01), 0x63, 0x1C},
                 {make_sector(0x0A, 0x09, 0xC0002, 2, {0xFF, 0x00}), 0xDF, 0x8A},
                 {make_sector(0xF0, 0x0A), 0xB2, 0xE2},
                 {make_sector(0xF0, 0x07, 0x100), 0x09, 0x71}};
    for (const Known &k : known) {
        // The check is stored high byte first: the init sector's 0x631C is 0x63 at byte 510 and
        // 0x1C at byte 511.
        EXPECT_EQ(k.sector[510], k.high);
        EXPECT_EQ(k.sector[511], k.low);
    }
}

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct BadSector {
    const char *name;
    Bytes content;
};

// The sector comes in by value, so the shared good request stays whole while one bit of the copy
// changes.
Bytes flipped(Bytes s, size_t at)
{
    s[at] ^= 0x01;
    return s;
}

class RejectedSector : public testing::TestWithParam<BadSector> {};

// A good read request whose reply would show; every variant must leave no
// trace, no reply and one count.
const Bytes kGoodRead = make_sector(0x0A, 0x04, 0xFFFF6, 10);

// The flipped entries differ from the good request by a single bit. Those built afresh by
// make_sector carry its own check bytes, so they have to fail on class, opcode or length instead.
// The torn one ends after 300 of its 512 bytes.
INSTANTIATE_TEST_SUITE_P(
    Strict, RejectedSector,
    testing::Values(BadSector{"marker", flipped(kGoodRead, 0)},
                    BadSector{"class", flipped(kGoodRead, 1)},
                    BadSector{"address", flipped(kGoodRead, 3)},
                    BadSector{"payload", flipped(kGoodRead, 300)},
                    BadSector{"check_high", flipped(kGoodRead, 510)},
                    BadSector{"check_low", flipped(kGoodRead, 511)},
                    BadSector{"unknown_class", make_sector(0x0B, 0x04, 0xFFFF6, 10)},
                    BadSector{"unknown_opcode", make_sector(0x0A, 0x02)},
                    BadSector{"blank_class_on_read", make_sector(0x00, 0x04, 0xFFFF6, 10)},
                    BadSector{"read_too_long", make_sector(0x0A, 0x04, 0x20000, 8193)},
                    BadSector{"read_empty", make_sector(0x0A, 0x04, 0x20000, 0)},
                    BadSector{"status_length", make_sector(0x0A, 0x05, 0x20000, 4)},
                    BadSector{"io_length", make_sector(0x0A, 0x09, 0xC0002, 1, {0xFF})},
                    BadSector{"save_chunk_too_long", make_sector(0x0A, 0x06, 0x10000, 501)},
                    BadSector{"stable_chunk_too_long", make_sector(0x0A, 0x0A, 0x20000, 501)},
                    BadSector{"fast_chunk_too_long", make_sector(0x0A, 0x0C, 0x20000, 481)},
                    BadSector{"bootloader_only_opcode", make_sector(0xF0, 0xE0, 0x8004000)},
                    BadSector{"torn_sector", Bytes(kGoodRead.begin(), kGoodRead.begin() + 300)}),
    [](const testing::TestParamInfo<BadSector> &p) { return p.param.name; });

TEST_P(RejectedSector, IsCountedAndIgnored)
{
    HostSide s;
    // Sending must succeed even for a bad sector: the write tells the host nothing of the
    // rejection, so the counter, the trace and the reply are examined instead.
    ASSERT_TRUE(s.send(GetParam().content));
    EXPECT_EQ(s.reader->counters().rejected_sectors, 1);
    EXPECT_TRUE(s.reader->trace().empty());
    EXPECT_EQ(s.reply(10), Bytes(10, 0));
}

TEST(SectorFraming, GoodSectorsAroundABadOneStillRun)
{
    HostSide s;
    Bytes file = make_sector(0x0A, 0x09, 0xC0002, 2, {0x10, 0});
    // Undamaged, this sector would set register 0xC0001 to 0x20, so the register shows whether it
    // was run.
    const Bytes bad = flipped(make_sector(0x0A, 0x09, 0xC0001, 2, {0x20, 0}), 9);
    file.insert(file.end(), bad.begin(), bad.end());
    const Bytes last = make_sector(0x0A, 0x01);
    file.insert(file.end(), last.begin(), last.end());
    // All three sectors go out in one send, so a reader that dropped the rest after the bad one
    // would leave only one trace entry.
    ASSERT_TRUE(s.send(file));
    EXPECT_EQ(s.reader->counters().rejected_sectors, 1);
    ASSERT_EQ(s.reader->trace().size(), 2u);
    EXPECT_EQ(s.reader->cartridge().io(0xC0002), 0x10);
    EXPECT_EQ(s.reader->cartridge().io(0xC0001), 0xFF); // power-on value kept
}
