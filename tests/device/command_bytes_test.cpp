// Single-sector commands of both channels, byte for byte as they reach
// CMD.CMD on the reader's drive.
#include "device/cartridge_commands.h"
#include "maintenance/bootloader_commands.h"
#include "support/reader_fixture.h"

#include <functional>

namespace {

struct SectorCase {
    const char *name;
    std::function<int(ReaderSession &)> send;
    std::vector<uint8_t> head;  // bytes from 0; every later byte up to 509 is 0
    std::vector<uint8_t> check; // bytes 510-511, where known
};

// googletest finds this by argument-dependent lookup and prints the name in place of a dump of the
// struct's bytes.
void PrintTo(const SectorCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandBytes : public ReaderTest, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(CommandBytes, SectorIsExact)
{
    const SectorCase &c = GetParam();
    EXPECT_EQ(c.send(session), kSectorSize);
    ASSERT_EQ(reader->commands.size(), 1u);
    const std::vector<uint8_t> &s = reader->commands[0];
    ASSERT_EQ(s.size(), static_cast<size_t>(kSectorSize));
    EXPECT_EQ(std::vector<uint8_t>(s.begin(), s.begin() + c.head.size()), c.head);
    for (size_t i = c.head.size(); i < 510; ++i)
        ASSERT_EQ(s[i], 0) << "byte " << i;
    if (!c.check.empty()) {
        EXPECT_EQ(std::vector<uint8_t>(s.begin() + 510, s.end()), c.check);
    }
}

// At namespace scope so that the captureless lambdas below can write to them.
uint8_t key[16];
uint8_t key8[8];

INSTANTIATE_TEST_SUITE_P(
    BothChannels, CommandBytes,
    ::testing::Values(
        SectorCase{"init",
                   [](ReaderSession &s) { return init_device(s); },
                   {0x5A, 0x0A, 0x01},
                   {0x63, 0x1C}},
        SectorCase{"write_io_FF_to_C0002",
                   [](ReaderSession &s) { return write_io(s, 0xC0002, 0xFF); },
                   {0x5A, 0x0A, 0x09, 0x02, 0x00, 0x0C, 0x00, 0x02, 0x00, 0xFF, 0x00},
                   {0xDF, 0x8A}},
        SectorCase{"write_cartridge_byte_AA_to_20AAA",
                   [](ReaderSession &s) { return write_cartridge_byte(s, 0x20AAA, 0xAA); },
                   {0x5A, 0x0A, 0x07, 0xAA, 0x0A, 0x02, 0x00, 0x02, 0x00, 0xAA, 0x00},
                   {}},
        SectorCase{"read_device_key_application_side",
                   [](ReaderSession &s) { return read_device_key(s, key) > 0 ? kSectorSize : 0; },
                   {0x5A, 0xF0, 0x04},
                   {0x54, 0x36}},
        SectorCase{
            "bl_read_device_key",
            [](ReaderSession &s) { return bl_read_device_key(s, key8, 8) ? kSectorSize : 0; },
            {0x5A, 0xF0, 0x04},
            {0x54, 0x36}},
        SectorCase{"bl_init",
                   [](ReaderSession &s) { return bl_init(s); },
                   {0x5A, 0xF0, 0x0A},
                   {0xB2, 0xE2}},
        SectorCase{"bl_finish",
                   [](ReaderSession &s) { return bl_finish(s); },
                   {0x5A, 0xF0, 0xFF},
                   {0x76, 0x5B}},
        SectorCase{"bl_reboot_1_into_bootloader",
                   [](ReaderSession &s) { return bl_reboot(s, 0x01); },
                   {0x5A, 0xF0, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00},
                   {0x09, 0x71}},
        SectorCase{"bl_reboot_0_into_firmware",
                   [](ReaderSession &s) { return bl_reboot(s, 0x00); },
                   {0x5A, 0xF0, 0x07},
                   {0xB3, 0x12}},
        SectorCase{"bl_erase_page_8004000",
                   [](ReaderSession &s) { return bl_erase_page(s, 0x8004000); },
                   {0x5A, 0xF0, 0xE0, 0x00, 0x40, 0x00, 0x08},
                   {0x44, 0x8C}},
        SectorCase{"bl_read_checksum_8000C00",
                   [](ReaderSession &s) { return bl_read_checksum(s, 0x8000C00), kSectorSize; },
                   {0x5A, 0xF0, 0xE2, 0x00, 0x0C, 0x00, 0x08},
                   {}}),
    [](const ::testing::TestParamInfo<SectorCase> &info) { return std::string(info.param.name); });

} // namespace
