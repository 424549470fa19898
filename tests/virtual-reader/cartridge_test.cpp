// The cartridge as the reader's windows show it, and its flash chip.
#include "host_side.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

namespace {

// Reads and writes a virtual cartridge through the reader's address windows. Writing a bank number
// to port 0xC0002 selects the 64 KB seen from 0x20000, and flash commands are byte writes into
// that same window. Several tests run for both mask ROM and flash, because the same writes must
// change a flash chip's behaviour and leave a mask ROM alone. Time is the reader's own clock, so
// an erase of seconds needs no real waiting.
constexpr uint32_t kBank = 0x10000;

ReaderOptions with_cartridge(RomKind kind, Bytes rom, uint8_t manufacturer = 0x20,
                             uint8_t device = 0xCA)
{
    ReaderOptions o;
    o.cartridge.kind = kind;
    o.cartridge.rom = std::move(rom);
    o.cartridge.manufacturer = manufacturer;
    o.cartridge.device = device;
    // 0x80000 bytes are eight banks of 64 KB, the size of the sample ROMs used here.
    o.cartridge.flash_size = 0x80000;
    return o;
}

// The ROM must hold at least i + 1 full banks, since the range is not checked.
Bytes bank_of(const Bytes &rom, size_t i)
{
    return Bytes(rom.begin() + i * kBank, rom.begin() + (i + 1) * kBank);
}

} // namespace

class Mapping : public testing::TestWithParam<RomKind> {};
INSTANTIATE_TEST_SUITE_P(Both, Mapping, testing::Values(RomKind::MaskRom, RomKind::Flash));

TEST_P(Mapping, RomSitsInTopBanksMirroredBelowWithHeaderAtTheEnd)
{
    const Bytes rom = sample_rom::generate(2, 2); // 8 banks
    HostSide s(with_cartridge(GetParam(), rom));
    const struct {
        uint8_t bank;
        size_t image_bank;
    } cases[] = {{255, 7}, {248, 0}, {247, 7}, {240, 0}, {0, 0}, {3, 3}};
    for (const auto &c : cases) {
        s.write_io(0xC0002, c.bank);
        EXPECT_EQ(s.read("DUMP.ROM", 0x20000, kBank), bank_of(rom, c.image_bank)) << int(c.bank);
    }
    // At power-on the top of the address space is the last bank.
    const Bytes header = s.read("DUMP.ROM", 0xFFFF6, 10);
    EXPECT_EQ(header, Bytes(rom.end() - 10, rom.end()));
    EXPECT_EQ(header[4], 2);
    EXPECT_EQ(header[5], 2);
}

TEST(Sram, SaveWindowWritesReadBackAndSmallSramMirrors)
{
    ReaderOptions o;
    o.cartridge.sram_size = 8192;
    HostSide s(o);
    s.write_io(0xC0001, 0);
    ASSERT_TRUE(s.app(0x06, 0x10000, 4, {1, 2, 3, 4}));
    s.app(0x04, 0x10000, 4);
    EXPECT_EQ(s.reply(4), (Bytes{1, 2, 3, 4}));
    s.app(0x04, 0x12000, 4); // 8 KB further on: the same cells
    EXPECT_EQ(s.reply(4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(s.reply(8), (Bytes{1, 2, 3, 4, 0, 0, 0, 0})); // past the reply: zeros
}

TEST(Sram, NoSaveMemoryReadsOpenBus)
{
    ReaderOptions o;
    o.cartridge.sram_size = 0;
    HostSide s(o);
    s.app(0x06, 0x10000, 2, {0x12, 0x34});
    EXPECT_EQ(s.read("DUMP.ROM", 0x10000, 2), (Bytes{0xFF, 0xFF}));
}

class IdentifierMode : public testing::TestWithParam<RomKind> {};
INSTANTIATE_TEST_SUITE_P(Both, IdentifierMode, testing::Values(RomKind::MaskRom, RomKind::Flash));

TEST_P(IdentifierMode, RepeatsEvery32BytesUntilReset)
{
    const Bytes rom = sample_rom::generate(2, 2);
    HostSide s(with_cartridge(GetParam(), rom, 0x04, 0x0C));
    s.write_io(0xC0002, 255);
    s.write_byte(0x20AAA, 0xAA);
    s.write_byte(0x20555, 0x55);
    s.write_byte(0x20AAA, 0x90);
    const Bytes block = s.read("DUMP.ROM", 0x20000, 1024);
    if (GetParam() == RomKind::MaskRom) {
        EXPECT_EQ(block, Bytes(rom.end() - kBank, rom.end() - kBank + 1024));
        return;
    }
    for (size_t i = 0; i < block.size(); i += 32) {
        EXPECT_EQ(block[i], 0x04) << i;
        EXPECT_EQ(block[i + 2], 0x0C) << i;
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + 32, block.begin() + i)) << i;
    }
    s.write_byte(0x20000, 0xF0);
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, 1024),
              Bytes(rom.end() - kBank, rom.end() - kBank + 1024));
}

TEST(UnlockSequence, BrokenUnlockSequenceIsNotACommand)
{
    const Bytes rom = sample_rom::generate(2, 2);
    HostSide s(with_cartridge(RomKind::Flash, rom));
    s.write_io(0xC0002, 255);
    s.write_byte(0x20AAA, 0xAA);
    s.write_byte(0x20554, 0x55); // wrong address
    s.write_byte(0x20AAA, 0x90);
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, 16), Bytes(rom.end() - kBank, rom.end() - kBank + 16));
}

TEST(ChipErase, StatusReads0xFFOnlyOnceTheEraseTimeHasPassed)
{
    ReaderOptions o = with_cartridge(RomKind::Flash, sample_rom::generate(2, 2));
    o.cartridge.erase_time_us = 2'000'000;
    HostSide s(o);
    s.chip_erase();
    const int64_t started = s.reader->clock().now_us();
    int polls = 0;
    uint16_t status = 0;
    while (((status = s.status(0x20000)) & 0xFF) != 0xFF && polls < 1'000'000) {
        EXPECT_EQ(status & 0x80, 0) << "bit 7 is low while erasing";
        ++polls;
    }
    const int64_t elapsed = s.reader->clock().now_us() - started;
    EXPECT_GE(elapsed, 2'000'000);
    EXPECT_LT(elapsed, 2'001'000); // no more than a few polls late
    EXPECT_GT(polls, 100);
    s.write_io(0xC0002, 255);
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, kBank), Bytes(kBank, 0xFF));
}

TEST(ChipErase, NeverEndsUnderTheFault)
{
    ReaderOptions o = with_cartridge(RomKind::Flash, sample_rom::generate(2, 2));
    o.faults.erase_never_ends = true;
    HostSide s(o);
    s.chip_erase();
    s.reader->clock().spend_us(100'000'000);
    EXPECT_NE(s.status(0x20000) & 0xFF, 0xFF);
    EXPECT_NE(s.status(0x20000) & 0xFF, 0xFF);
}

TEST(ChipErase, AnUnerasedByteReads0x00AfterEveryEraseAndTakesNoProgramming)
{
    ReaderOptions o = with_cartridge(RomKind::Flash, sample_rom::generate(2, 2));
    o.cartridge.erase_time_us = 0;
    o.faults.unerased_rom_byte = 250 * kBank + 0x1234;
    HostSide s(o);
    for (int erase = 0; erase < 2; ++erase) {
        s.chip_erase();
        while ((s.status(0x20000) & 0xFF) != 0xFF) {
        }
        Bytes expected(kBank, 0xFF);
        expected[0x1234] = 0x00;
        s.write_io(0xC0002, 250);
        EXPECT_EQ(s.read("DUMP.ROM", 0x20000, kBank), expected);
        s.write_io(0xC0002, 251);
        EXPECT_EQ(s.read("DUMP.ROM", 0x20000, kBank), Bytes(kBank, 0xFF)) << "only that byte";
        // Programming only clears bits: the byte stays 0x00 whatever is sent.
        s.write_io(0xC0002, 250);
        s.write_byte(0x20AAA, 0xAA);
        s.write_byte(0x20555, 0x55);
        s.write_byte(0x20AAA, 0xA0);
        s.write_byte(0x21234, 0xA5);
        EXPECT_EQ(s.read("DUMP.ROM", 0x21234, 1), Bytes{0x00});
    }
}

TEST(ChipErase, MaskRomIgnoresTheSequence)
{
    const Bytes rom = sample_rom::generate(2, 2);
    HostSide s(with_cartridge(RomKind::MaskRom, rom));
    s.chip_erase();
    s.write_io(0xC0002, 248);
    EXPECT_EQ(s.read("DUMP.ROM", 0x20000, kBank), bank_of(rom, 0));
    EXPECT_EQ(s.status(0x20000), uint16_t(rom[0] | rom[1] << 8));
}
