// The Linux layer on real files, with /proc/self/mountinfo, /sys/dev/block and
// /dev/disk/by-label stood in by a tree of real files and links.
#include "device/channel.h"
#include "device/host_linux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Four well-formed lines and one that is not. They differ in what a parser by fixed columns would
// trip over: escaped blanks in the mount point and the source, a root other than "/", and one or
// two optional fields before the lone "-".
const char *kMountinfoSample = "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
                               "41 22 8:17 / /media/user/WSC\\040READER rw,nosuid,nodev shared:80 "
                               "- vfat /dev/sdb1 rw,fmask=0022\n"
                               "43 22 0:52 / /run/user/1000/wsc\\011tab rw,nosuid,nodev shared:82 "
                               "- fuse.wsc-virtual-reader WSC\\040VIRTUAL "
                               "rw,user_id=1000\n"
                               "44 22 0:60 /sub /mnt/bind rw master:3 master:4 - tmpfs tmpfs rw\n"
                               "this line is not mountinfo\n";

TEST(Mountinfo, ParsesFieldsAndDecodesEscapes)
{
    const std::vector<MountEntry> m = parse_mountinfo(kMountinfoSample);
    // The malformed fifth line is skipped without ending the parse or leaving an empty entry.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[1].major, 8u);
    EXPECT_EQ(m[1].minor, 17u);
    EXPECT_EQ(m[1].mount_point, "/media/user/WSC READER");
    EXPECT_EQ(m[1].fstype, "vfat");
    EXPECT_EQ(m[1].source, "/dev/sdb1");
    // \011 is octal for 9, the tab. The kernel escapes blanks this way because they separate the
    // fields.
    EXPECT_EQ(m[2].mount_point, "/run/user/1000/wsc\ttab");
    EXPECT_EQ(m[2].fstype, "fuse.wsc-virtual-reader");
    EXPECT_EQ(m[2].source, "WSC VIRTUAL");
    EXPECT_EQ(m[3].root, "/sub");
    // The type is found by looking for the "-", not by counting: with two optional fields it
    // stands one place further on than in the lines with one.
    EXPECT_EQ(m[3].fstype, "tmpfs") << "two optional fields before the separator";
}

TEST(Escapes, OctalAndHex)
{
    // Octal 040 is 32, a space; 134 is 92, the backslash itself; 012 is 10, a newline.
    EXPECT_EQ(decode_octal_escapes("a\\040b\\134c\\012"), "a b\\c\n");
    // An escape needs three octal digits. With two left at the end, the text stays as it is, and
    // nothing past the end is read.
    EXPECT_EQ(decode_octal_escapes("trailing\\04"), "trailing\\04");
    EXPECT_EQ(decode_hex_escapes("WSC\\x20READER\\x2fX"), "WSC READER/X");
    // Z is no hex digit, so the four characters stay as they are.
    EXPECT_EQ(decode_hex_escapes("bad\\xZZ"), "bad\\xZZ");
}

// A made-up machine: a fixed disk, a removable stick with a label holding a
// space, the virtual reader over FUSE, and a removable card without label.
class LinuxLayer : public ::testing::Test {
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/device-host-linux-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char *dir : {"/sys/dev/block", "/sys/devices/pci/block/sda/sda1",
                                "/sys/devices/usb/block/sdb/sdb1", "/sys/devices/usb/block/sdc",
                                "/by-label", "/mnt/WSC READER", "/mnt/card", "/mnt/virtual"})
            make_dirs(root + dir);
        write(root + "/sys/devices/pci/block/sda/removable", "0\n");
        write(root + "/sys/devices/pci/block/sda/sda1/partition", "1\n");
        write(root + "/sys/devices/usb/block/sdb/removable", "1\n");
        write(root + "/sys/devices/usb/block/sdb/sdb1/partition", "1\n");
        write(root + "/sys/devices/usb/block/sdc/removable", "1\n");
        link("../../devices/pci/block/sda/sda1", root + "/sys/dev/block/8:1");
        link("../../devices/usb/block/sdb/sdb1", root + "/sys/dev/block/8:17");
        link("../../devices/usb/block/sdc", root + "/sys/dev/block/8:32");
        link("../../sdb1", root + "/by-label/WSC\\x20READER");
        link("../../sda1", root + "/by-label/SYSTEM");

        const std::string mnt = root + "/mnt";
        write(root + "/mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "50 22 8:32 / " +
                                       mnt +
                                       "/card rw - vfat /dev/sdc rw\n"
                                       "51 22 0:52 / " +
                                       mnt +
                                       "/virtual rw - fuse.wsc-virtual-reader WSC\\040VIRTUAL rw\n"
                                       "52 22 8:17 / " +
                                       mnt + "/WSC\\040READER rw - vfat /dev/sdb1 rw\n");
        paths.mountinfo = root + "/mountinfo";
        paths.sysfs_dev_block = root + "/sys/dev/block";
        paths.by_label = root + "/by-label";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    static void make_dirs(const std::string &path) { std::filesystem::create_directories(path); }
    static void write(const std::string &path, const std::string &text)
    {
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before anything reads it. An existing file is replaced, which lets a test change
        // the mount table; the directory must exist already.
        std::ofstream(path) << text;
    }
    static std::string read_text(const std::string &path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Takes its arguments in symlink's order: what the link says, then where it stands. A failing
    // ASSERT leaves this helper, not the SetUp that called it.
    static void link(const std::string &target, const std::string &at)
    {
        ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0);
    }

    std::string root;
    LinuxHostPaths paths;
};

TEST_F(LinuxLayer, RemovableVolumesGetLettersFromDInMountPointOrder)
{
    LinuxHost linux_host(paths);
    const std::vector<RemovableVolume> v = linux_host.volumes();
    // Four mounts in the table, less the fixed disk.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].letter, 'D');
    // Byte order puts "WSC READER" before "card" and "virtual", as capitals sort before small
    // letters.
    EXPECT_EQ(v[0].mount_point, root + "/mnt/WSC READER");
    EXPECT_EQ(v[0].label, "WSC READER");
    EXPECT_EQ(v[1].letter, 'E');
    EXPECT_EQ(v[1].label, "card") << "no label: the mount directory's name";
    EXPECT_EQ(v[2].letter, 'F');
    // Device 0:52 has no entry in the sysfs tree, so this volume cannot owe its place in the list
    // to a `removable` flag.
    EXPECT_EQ(v[2].label, "WSC VIRTUAL") << "the virtual reader's mount source";

    // Bit n stands for the letter 'A' + n, so D, E and F are bits 3, 4 and 5.
    EXPECT_EQ(linux_host.logical_drives(), (1u << 3) | (1u << 4) | (1u << 5));
    EXPECT_TRUE(linux_host.is_removable('D'));
    EXPECT_FALSE(linux_host.is_removable('C'));
    // Room for five characters and the terminating zero: a longer label is cut to fit and still
    // counts as success.
    char label[6];
    ASSERT_TRUE(linux_host.volume_label('D', label, sizeof label));
    EXPECT_STREQ(label, "WSC R");
    EXPECT_FALSE(linux_host.volume_label('G', label, sizeof label));
}

TEST_F(LinuxLayer, DrivePathsMapOntoMountPoints)
{
    LinuxHost linux_host(paths);
    std::string native;
    // The drive prefix gives way to the mount point and the backslash becomes a slash.
    ASSERT_TRUE(linux_host.map_path("D:\\CMD.CMD", &native));
    EXPECT_EQ(native, root + "/mnt/WSC READER/CMD.CMD");
    // A path without a drive letter passes through unchanged, replacing what the first call left
    // in `native`.
    ASSERT_TRUE(linux_host.map_path("/home/user/game.ws", &native));
    EXPECT_EQ(native, "/home/user/game.ws");
    EXPECT_FALSE(linux_host.map_path("Q:\\CMD.CMD", &native)) << "no such drive";
}

// Sessions on `host`; discovery's lines into `lines`.
ReaderSetup setup_on(LinuxHost &host, std::string *lines)
{
    ReaderSetup setup;
    setup.host = &host;
    setup.clock = &monotonic_clock();
    setup.log = [lines](const std::string &line) { *lines += line + "\n"; };
    return setup;
}

// The channel end to end on real files: discovery on the made-up machine,
// a command written into the mount directory, a reply read back uncached.
TEST_F(LinuxLayer, ChannelFindsTheReaderAndWritesIntoItsDirectory)
{
    std::string reply(0x8000 + 1024, '\0');
    reply.replace(0, 2, "\x34\x12");
    reply.replace(0x8000, 15, "WSC_PCB02_FW301");
    write(root + "/mnt/WSC READER/H-DRIVER.DMP", reply);

    LinuxHost linux_host(paths);
    std::string lines;
    ReaderSession session(setup_on(linux_host, &lines));
    ASSERT_TRUE(find_reader(session, "WSC"));
    EXPECT_EQ(lines, "FW:WSC_PCB02_FW301\n");

    std::vector<uint8_t> sector(kSectorSize, 0);
    EXPECT_EQ(send_command_sectors(session, sector.data(), kSectorSize), kSectorSize);
    struct stat st;
    ASSERT_EQ(::stat((root + "/mnt/WSC READER/CMD.CMD").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, kSectorSize);

    uint8_t value[2] = {};
    EXPECT_EQ(read_reply(session, 0, value, 2), 1024);
    EXPECT_EQ(value[0] | value[1] << 8, 0x1234);
}

// Another drive mounted during a run, at a mount point that sorts before
// the reader's, must not move the reader's letter nor take its commands; a
// letter set free is taken by the next new drive, as Windows does.
TEST_F(LinuxLayer, ReaderKeepsItsLetterAndVolumeWhileOtherDrivesComeAndGo)
{
    std::string reply(0x8000 + 1024, '\0');
    reply.replace(0x8000, 15, "WSC_PCB02_FW301");
    write(root + "/mnt/WSC READER/H-DRIVER.DMP", reply);
    make_dirs(root + "/mnt/0 early");
    const std::string table = read_text(paths.mountinfo);

    LinuxHost linux_host(paths);
    std::string lines;
    ReaderSession session(setup_on(linux_host, &lines));
    ASSERT_TRUE(find_reader(session, "WSC"));

    // The card (E:) goes, an early-sorting drive comes.
    std::string changed = table;
    const size_t card = changed.find("50 22 8:32");
    changed.erase(card, changed.find('\n', card) + 1 - card);
    write(paths.mountinfo, changed + "60 22 0:70 / " + root +
                               "/mnt/0\\040early rw - fuse.wsc-virtual-reader WSC rw\n");
    const std::vector<RemovableVolume> v = linux_host.volumes();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].letter, 'D');
    EXPECT_EQ(v[0].mount_point, root + "/mnt/WSC READER");
    EXPECT_EQ(v[1].letter, 'E') << "the new drive takes the free letter";
    EXPECT_EQ(v[1].mount_point, root + "/mnt/0 early");
    EXPECT_EQ(v[2].letter, 'F');
    EXPECT_EQ(v[2].mount_point, root + "/mnt/virtual");

    std::vector<uint8_t> sector(kSectorSize, 0);
    EXPECT_EQ(send_command_sectors(session, sector.data(), kSectorSize), kSectorSize);
    struct stat st;
    EXPECT_EQ(::stat((root + "/mnt/WSC READER/CMD.CMD").c_str(), &st), 0);
    EXPECT_NE(::stat((root + "/mnt/0 early/CMD.CMD").c_str(), &st), 0);
}

// One program at a time per volume: a second holder is refused until the
// first lets go, whichever of its mount points or drive objects it uses.
TEST_F(LinuxLayer, VolumeIsHeldForOneHolderAtATime)
{
    LinuxHost linux_host(paths);
    LinuxHost other_program(paths);
    const char reader = 'D';
    std::string problem;
    std::unique_ptr<VolumeLock> held = linux_host.open_volume(reader)->try_lock(&problem);
    ASSERT_TRUE(held) << problem;
    EXPECT_FALSE(other_program.open_volume(reader)->try_lock(&problem));
    EXPECT_FALSE(linux_host.open_volume(reader)->try_lock(&problem));
    EXPECT_EQ(problem, "") << "held by another: in use, not unlockable";
    EXPECT_TRUE(linux_host.open_volume('E')->try_lock(&problem)) << "another volume is free";
    held.reset();
    EXPECT_TRUE(other_program.open_volume(reader)->try_lock(&problem));
}

// The lock is the volume's root folder itself: whatever stands in its place
// (a FIFO, whose open would wait for a writer for ever, a link, a file) is
// refused at once with the system's words, never taken for a free reader,
// and the reader's files are not reached without it.
TEST_F(LinuxLayer, AnythingButTheVolumesFolderIsNoLock)
{
    const std::string folder = root + "/mnt/WSC READER";
    struct Planted {
        const char *what;
        std::function<void()> plant;
        const char *problem;
    };
    const Planted planted[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(folder.c_str(), 0666), 0); }, "Not a directory"},
        {"link to a folder", [&] { link(root + "/mnt/card", folder); }, "Not a directory"},
        {"regular file", [&] { write(folder, "x"); }, "Not a directory"},
        {"nothing", [] {}, "No such file or directory"},
    };
    for (const Planted &p : planted) {
        std::filesystem::remove_all(folder);
        p.plant();
        LinuxHost linux_host(paths);
        ReaderSetup setup;
        setup.host = &linux_host;
        setup.clock = &monotonic_clock();
        ReaderSession session(setup);
        EXPECT_FALSE(find_reader(session, "WSC")) << p.what;
        EXPECT_FALSE(session.met_reader_in_use()) << p.what;
        EXPECT_EQ(session.lock_problem(), folder + ": " + p.problem) << p.what;
        EXPECT_EQ(session.volume(), nullptr) << p.what;
    }
}

// O_DIRECT wants aligned memory, offsets and lengths; callers give none.
TEST_F(LinuxLayer, UncachedReadsIntoAnUnalignedBuffer)
{
    std::string content(20000, '\0');
    // i * 31 alone repeats every 256 bytes, so a read from the wrong block could look right. The
    // second term adds 2 for each 256 bytes and makes such a shift visible.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 + (i >> 7));
    const std::string path = root + "/data.bin";
    write(path, content);

    LinuxHost linux_host(paths);
    struct Read {
        uint32_t offset;
        int64_t count;
        int64_t expected;
    };
    // In turn: an odd length from a 512-byte boundary, a few bytes inside a block, the whole file,
    // a read across the end (20000 - 16384 = 3616 bytes come back), and one starting at the end,
    // which gives 0 and not an error.
    for (const Read r : {Read{512, 1500, 1500}, Read{1000, 3, 3}, Read{0, 20000, 20000},
                         Read{16384, 8192, 3616}, Read{20000, 16, 0}}) {
        auto file = linux_host.open_uncached(path);
        ASSERT_TRUE(file);
        // Reading to data() + 1 makes the destination unaligned. Byte 0 is a sentinel that shows
        // whether anything was written before it.
        std::vector<char> buffer(r.count + 1, '\x7F');
        ASSERT_TRUE(file->seek(r.offset));
        EXPECT_EQ(file->read(buffer.data() + 1, r.count), r.expected) << "offset " << r.offset;
        EXPECT_EQ(std::string(buffer.data() + 1, r.expected), content.substr(r.offset, r.expected));
        EXPECT_EQ(buffer[0], '\x7F');
        EXPECT_TRUE(file->close());
    }
}

} // namespace
