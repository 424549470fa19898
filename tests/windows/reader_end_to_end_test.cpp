// The device link on Windows, end to end: the Windows host layer's kernel32
// calls reach a virtual reader mounted through FUSE and mapped by Wine as the
// removable drive E: (scripts/windows-tests.sh sets this up and names the ROM
// image the reader was started with in DERORUV_E2E_ROM).
#include "device/blowfish.h"
#include "device/cartridge_commands.h"
#include "device/channel.h"
#include "device/native_host.h"
#include "device/reader_session.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char kDrive = 'E';
constexpr char kFirmware[] = "WSC_PCB02_FW301";
constexpr int kBank = 0x10000;
constexpr int kRomWindow = 0x20000;
constexpr int kRomBankRegister = 0xC0002;
constexpr int kStableSectorsPerBank = 132;
// Polls of the erase status before giving up; the reader is started with an
// erase time of zero, so the first poll normally sees the end.
constexpr int kErasePolls = 1000;

uint32_t drive_bit(char letter)
{
    return 1u << (letter - 'A');
}

class WindowsReader : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const char *rom_path = std::getenv("DERORUV_E2E_ROM");
        if (!rom_path)
            GTEST_SKIP() << "run by scripts/windows-tests.sh, which mounts the reader as E:";
        std::ifstream in(rom_path, std::ios::binary);
        rom_.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(rom_.empty()) << rom_path;
        ASSERT_EQ(rom_.size() % kBank, 0u);
        banks_ = static_cast<int>(rom_.size() / kBank);
    }

    // Bank i of the image is bank 256 - N + i of the cartridge.
    void select_bank(int i) { write_io(session, kRomBankRegister, 256 - banks_ + i); }

    // Reads every bank of the image's size through the window file and
    // compares it with `expected`.
    void expect_cartridge_holds(const std::vector<uint8_t> &expected)
    {
        std::vector<uint8_t> bank(kBank);
        for (int i = 0; i < banks_; ++i) {
            select_bank(i);
            ASSERT_EQ(read_window(session, kRomWindow, bank.data(), kBank), kBank) << "bank " << i;
            ASSERT_TRUE(std::equal(bank.begin(), bank.end(), expected.begin() + i * kBank))
                << "bank " << i;
        }
    }

    void erase_chip()
    {
        write_io(session, kRomBankRegister, 0);
        const int cycles[][2] = {{0x20AAA, 0xAA}, {0x20555, 0x55}, {0x20AAA, 0x80},
                                 {0x20AAA, 0xAA}, {0x20555, 0x55}, {0x20AAA, 0x10}};
        for (const auto &c : cycles)
            write_cartridge_byte(session, c[0], c[1]);
        int polls = 0;
        while ((read_status(session, kRomWindow) & 0xFF) != 0xFF)
            ASSERT_LT(++polls, kErasePolls) << "the erase never ended";
    }

    std::vector<uint8_t> rom_;
    int banks_ = 0;
    std::string lines_;
    ReaderSession session{
        native_reader_setup([this](const std::string &line) { lines_ += line + "\n"; })};
};

TEST_F(WindowsReader, TheLayerSeesDriveEAsTheRemovableReader)
{
    Host &h = native_host();
    const uint32_t drives = h.logical_drives();
    ASSERT_TRUE(drives & drive_bit(kDrive));
    EXPECT_TRUE(h.is_removable(kDrive));
    EXPECT_FALSE(h.is_removable('C')) << "Wine's C: is a fixed disk";

    char label[100] = {};
    ASSERT_TRUE(h.volume_label(kDrive, label, sizeof label));
    EXPECT_STREQ(label, "WSC");
    char cut[3] = {};
    ASSERT_TRUE(h.volume_label(kDrive, cut, sizeof cut));
    EXPECT_STREQ(cut, "WS");

    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!(drives & drive_bit(letter))) {
            EXPECT_FALSE(h.is_removable(letter)) << letter << ": is not present";
        }
    }
}

TEST_F(WindowsReader, BothSidesFindTheReader)
{
    ASSERT_TRUE(find_reader(session, "WSC"));
    EXPECT_EQ(lines_, std::string("FW:") + kFirmware + "\n");

    ASSERT_TRUE(find_maintenance_reader(session));
    EXPECT_EQ(session.letter(), kDrive);
    EXPECT_STREQ(reinterpret_cast<const char *>(session.identification()), kFirmware);
}

// While one session holds the reader, another (as another program would)
// is refused without a read, until the first lets it go.
TEST_F(WindowsReader, OneHolderAtATime)
{
    ASSERT_TRUE(find_reader(session, "WSC"));
    ReaderSetup setup = native_reader_setup();
    setup.lock_wait_ms = 0;
    ReaderSession other(setup);
    EXPECT_FALSE(find_reader(other, "WSC"));
    EXPECT_TRUE(other.met_reader_in_use());
    session.let_go();
    EXPECT_TRUE(find_reader(other, "WSC"));
}

// The lock is the drive's root folder, opened to add files: a program that
// only shows the drive (Explorer keeps its root open for reading, sharing
// everything) neither holds the reader nor is kept from showing it.
TEST_F(WindowsReader, ShowingTheDriveNeitherHoldsTheReaderNorIsKeptOut)
{
    const auto show_drive = [] {
        return CreateFileW(L"E:\\", FILE_LIST_DIRECTORY,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    };
    const HANDLE shown = show_drive();
    ASSERT_NE(shown, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(find_reader(session, "WSC"));
    EXPECT_EQ(session.lock_problem(), "");
    const HANDLE shown_again = show_drive();
    EXPECT_NE(shown_again, INVALID_HANDLE_VALUE);
    CloseHandle(shown_again);
    CloseHandle(shown);
}

TEST_F(WindowsReader, DumpsProgramsAndVerifiesAnImage)
{
    ASSERT_TRUE(find_reader(session, "WSC"));
    ASSERT_EQ(init_device(session), 512);
    expect_cartridge_holds(rom_);

    // A new image, with a blank stretch so that blank chunks go out too.
    std::vector<uint8_t> image(rom_.size());
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(~rom_[i] ^ (i >> 9));
    std::fill(image.begin() + 1000, image.begin() + 3000, 0xFF);

    erase_chip();
    uint8_t key[16] = {};
    ASSERT_GT(read_device_key(session, key), 0);
    blowfish_set_key(&session.scrambling(), key);
    std::vector<uint8_t> chunk(kBank);
    for (int i = 0; i < banks_; ++i) {
        select_bank(i);
        // Programming scrambles the caller's buffer, so it gets a copy.
        std::copy(image.begin() + i * kBank, image.begin() + (i + 1) * kBank, chunk.begin());
        ASSERT_EQ(program_blocks_stable(session, kRomWindow, chunk.data(), kBank),
                  kStableSectorsPerBank * 512);
    }

    expect_cartridge_holds(image);
}

} // namespace
