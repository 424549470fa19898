// The reader's maintenance side: identification, reboots and the firmware
// flash as a firmware update sees them.
#include "host_side.h"
#include "virtual-reader/reader_firmware.h"

#include <gtest/gtest.h>

namespace fw = reader_firmware;

namespace {

// Drives a virtual reader through ReaderSession and compares its replies and stored firmware with
// what the fw helpers compute. The update tests share one path: reboot into the bootloader, send
// 0x0A once, then erase, write and checksum each bank, and reboot into the firmware.
// Identification is the usual witness, since it names either the running firmware or the
// bootloader. The key bytes all differ, so a shifted or swapped byte would show.
const std::array<uint8_t, 8> kKey{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

ReaderOptions reader_with(const std::string &firmware)
{
    ReaderOptions o;
    o.device_key = kKey;
    o.firmware_identification = firmware;
    return o;
}

uint16_t checksum(HostSide &s, uint32_t address)
{
    s.boot(0xE2, address);
    const Bytes r = s.reply(2);
    return uint16_t(r[0] | r[1] << 8);
}

void reboot(HostSide &s, uint32_t flags_field)
{
    s.boot(0x07, flags_field);
    s.boot(0xFF);
}

// Bank n of `image` as the host sends it: XOR with the device key, four
// sectors of 256 bytes with the data from byte 12.
Bytes write_block_sectors(const Bytes &image, int bank)
{
    Bytes out;
    const uint32_t address = fw::kFirmwareAddress + uint32_t(bank) * fw::kBlockSize;
    for (uint32_t piece = 0; piece < 4; ++piece) {
        Bytes data(256);
        for (uint32_t i = 0; i < 256; ++i) {
            // Counts from the start of the image, not of the bank: bank 3, piece 1, i = 0 gives 3
            // * 1024 + 256 = 3328. As 3328 is a multiple of 8, the key starts afresh with each
            // sector. The image must reach to the end of the bank.
            const uint32_t k = uint32_t(bank) * fw::kBlockSize + piece * 256 + i;
            data[i] = image[k] ^ kKey[k % 8];
        }
        const Bytes s = make_sector(0xF0, 0xE4, address + piece * 256, 256, data,
                                    reader_sector::kBootloaderData);
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

constexpr uint32_t kIntoBootloader = 0x100; // bytes 3-6: 00 01 00 00
constexpr uint32_t kIntoFirmware = 0;

} // namespace

TEST(Bootloader, DeviceKeyIsTheReply)
{
    HostSide s(reader_with("WSC_PCB02_FW300"));
    s.boot(0x04);
    EXPECT_EQ(s.reply(16),
              (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Bootloader, RebootAndFinishSwitchTheIdentification)
{
    HostSide s(reader_with("WSC_PCB02_FW300"));
    EXPECT_EQ(s.identification(), "WSC_PCB02_FW300");
    s.boot(0x07, kIntoBootloader);
    EXPECT_EQ(s.identification(), "WSC_PCB02_FW300") << "nothing happens before finish";
    s.boot(0xFF);
    EXPECT_EQ(s.identification(), "BOOT_WSC300");
    EXPECT_TRUE(s.reader->in_bootloader());
    reboot(s, kIntoFirmware);
    EXPECT_EQ(s.identification(), "WSC_PCB02_FW300");
}

TEST(Bootloader, InvalidFirmwareKeepsTheReaderInItsBootloader)
{
    HostSide s(reader_with("WSC_PCB02_FW300"));
    reboot(s, kIntoBootloader);
    s.boot(0x0A);
    s.boot(0xE0, fw::kFirmwareAddress + 5 * fw::kBlockSize);
    reboot(s, kIntoFirmware);
    EXPECT_EQ(s.identification(), "BOOT_WSC300");
}

TEST(Bootloader, ApplicationChannelIsRefusedUnderTheBootloader)
{
    HostSide s(reader_with(""));
    EXPECT_EQ(s.identification(), "BOOT_WSC300");
    s.app(0x01);
    EXPECT_EQ(s.reader->counters().rejected_sectors, 1);
}

TEST(Bootloader, PageEraseAndWriteNeedInit)
{
    HostSide s(reader_with("WSC_PCB02_FW300"));
    reboot(s, kIntoBootloader);
    const Bytes before = s.reader->firmware();
    s.boot(0xE0, fw::kFirmwareAddress);
    s.send(write_block_sectors(fw::build_image("X"), 0));
    EXPECT_EQ(s.reader->firmware(), before);
}

TEST(Bootloader, BootloaderChecksumsFollowTheModelsRule)
{
    HostSide s(reader_with("WSC_PCB02_FW300"));
    const Bytes boot = fw::bootloader();
    ASSERT_EQ(boot.size(), 4096u);
    for (int i = 0; i < fw::kBootloaderBlocks; ++i)
        EXPECT_EQ(checksum(s, fw::kBootloaderAddress + i * fw::kBlockSize),
                  fw::block_checksum(boot.data() + i * fw::kBlockSize));
    // The rule is not a plain sum: swapping two bytes changes it.
    Bytes swapped(boot.begin(), boot.begin() + 1024);
    std::swap(swapped[0], swapped[1]);
    EXPECT_NE(fw::block_checksum(swapped.data()), fw::block_checksum(boot.data()));
}

class FirmwareUpdate : public testing::TestWithParam<int> {};
// -1: no fault; otherwise the bank whose written data lands corrupted.
INSTANTIATE_TEST_SUITE_P(Faults, FirmwareUpdate, testing::Values(-1, 0, 7, 19));

TEST_P(FirmwareUpdate, RewritingEveryBankBringsUpTheNewIdentification)
{
    ReaderOptions o = reader_with("WSC_PCB02_FW300");
    o.faults.failing_firmware_bank = GetParam();
    HostSide s(o);
    const Bytes image = fw::build_image("WSC_PCB02_FW301");
    ASSERT_TRUE(fw::image_valid(image));
    reboot(s, kIntoBootloader);
    s.boot(0x0A);
    for (int bank = fw::kFirmwareBanks - 1; bank >= 0; --bank) {
        const uint32_t address = fw::kFirmwareAddress + uint32_t(bank) * fw::kBlockSize;
        ASSERT_NE(checksum(s, address), fw::block_checksum(image.data() + bank * fw::kBlockSize));
        s.boot(0xE0, address);
        s.send(write_block_sectors(image, bank));
        EXPECT_EQ(checksum(s, address) == fw::block_checksum(image.data() + bank * fw::kBlockSize),
                  bank != GetParam())
            << bank;
    }
    reboot(s, kIntoFirmware);
    EXPECT_EQ(s.identification(), GetParam() < 0 ? "WSC_PCB02_FW301" : "BOOT_WSC300");
    EXPECT_EQ(s.reader->counters().rejected_sectors, 0);
}

TEST(FirmwareFlash, OnlyTheBanksThatDifferNeedRewriting)
{
    HostSide s(reader_with("WSC_PCB02_FW300"));
    const Bytes image = fw::build_image("WSC_PCB02_FW301");
    Bytes damaged = image;
    damaged[10] ^= 0x01; // bank 0 only
    s.reader->load_firmware(damaged);
    EXPECT_EQ(s.identification(), "BOOT_WSC300");
    for (int bank = 0; bank < fw::kFirmwareBanks; ++bank)
        EXPECT_EQ(checksum(s, fw::kFirmwareAddress + bank * fw::kBlockSize) ==
                      fw::block_checksum(image.data() + bank * fw::kBlockSize),
                  bank != 0)
            << bank;
}

TEST(FirmwareFlash, WritingWithoutEraseOnlyClearsBits)
{
    HostSide s(reader_with("WSC_PCB02_FW300"));
    const Bytes old = s.reader->firmware();
    const Bytes image = fw::build_image("WSC_PCB02_FW301");
    reboot(s, kIntoBootloader);
    s.boot(0x0A);
    s.send(write_block_sectors(image, 3));
    const Bytes now = s.reader->firmware();
    for (size_t i = 3 * 1024; i < 4 * 1024; ++i)
        ASSERT_EQ(now[i], old[i] & image[i]) << i;
}
