// wsc-virtual-reader through a real FUSE mount: the files the Linux host
// layer and Wine will see, no stale page cache between commands, and
// nothing written into the bare folder a mount leaves behind.
#include "device/channel.h"
#include "device/reader_session.h"
#include "support/private_mounts.h"
#include "virtual-reader/reader_sector.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<uint8_t>;

namespace {

Bytes application_sector(uint8_t opcode, uint32_t address, uint16_t length, Bytes payload = {})
{
    Bytes s(reader_sector::kSize, 0);
    s[reader_sector::kClass] = reader_sector::kClassApplication;
    s[reader_sector::kOpcode] = opcode;
    for (int i = 0; i < 4; ++i)
        s[reader_sector::kAddress + i] = uint8_t(address >> (8 * i));
    s[reader_sector::kLength] = uint8_t(length);
    s[reader_sector::kLength + 1] = uint8_t(length >> 8);
    std::copy(payload.begin(), payload.end(), s.begin() + reader_sector::kPayload);
    reader_sector::frame(s.data());
    return s;
}

// Joins sectors so that several commands reach the reader in one write of one CMD.CMD. The left
// operand is a copy, so the caller's sector stays as it was.
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The mountinfo line of `dir`, or "".
std::string mountinfo_line(const std::string &dir)
{
    // The file is opened again on each call, so a caller can poll for a new mount. The spaces
    // around the path make it match a whole field: /tmp/x/mnt does not match a line for
    // /tmp/x/mnt2.
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);)
        if (line.find(" " + dir + " ") != std::string::npos)
            return line;
    return "";
}

// Gives each test its own mount, served by a child process from a generated ROM in a temporary
// directory. GoogleTest runs TearDown even when an assertion in SetUp fails, so child_ and base_
// keep their initial values until their step is reached and tell TearDown what there is to undo.
class FuseMount : public testing::Test {
  protected:
    void SetUp() override
    {
        const std::string isolation = enter_private_mounts();
        ASSERT_TRUE(isolation.empty()) << isolation;
        ASSERT_EQ(access("/dev/fuse", R_OK | W_OK), 0) << "/dev/fuse is not available";
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/wsc-vr-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base_ = tmpl;
        dir_ = base_ + "/mnt";
        rom_path_ = base_ + "/sample.ws";
        ASSERT_EQ(mkdir(dir_.c_str(), 0755), 0);
        rom_ = sample_rom::generate(2, 2);
        // The stream is a temporary that closes at the end of this statement, so the image is
        // complete on disk before the child opens it.
        std::ofstream(rom_path_, std::ios::binary)
            .write(reinterpret_cast<const char *>(rom_.data()), std::streamsize(rom_.size()));

        child_ = fork();
        if (child_ == 0) {
            execl(WSC_VIRTUAL_READER, WSC_VIRTUAL_READER, dir_.c_str(), "--rom", rom_path_.c_str(),
                  "--flash", "01:7E", "--sram", "32768", "--label", "WSC_TEST", nullptr);
            // Reached only when execl fails. _exit skips the exit handlers and stream buffers
            // inherited from the test process, which would otherwise run or be flushed twice.
            _exit(127);
        }
        // Wait for the mount to appear (or the child to give up).
        for (int i = 0; i < 500 && mountinfo_line(dir_).empty(); ++i) {
            // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended,
            // so a reader that fails at startup ends the wait at once. Otherwise the loop allows
            // 500 rounds of 20 ms, about ten seconds.
            int status = 0;
            ASSERT_EQ(waitpid(child_, &status, WNOHANG), 0) << "wsc-virtual-reader exited";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(mountinfo_line(dir_).empty());
    }

    void TearDown() override
    {
        if (child_ > 0) {
            // Unmounting comes before the wait because the child keeps running while it serves the
            // mount. If fusermount3 fails, the lazy detach takes the mount out of the tree even
            // when it is busy. The directory is removed last, when the mount no longer lies inside
            // it.
            if (std::system(("fusermount3 -u " + dir_ + " 2>/dev/null").c_str()) != 0)
                umount2(dir_.c_str(), MNT_DETACH);
            int status = 0;
            waitpid(child_, &status, 0);
        }
        if (!base_.empty())
            std::system(("rm -rf " + base_).c_str());
    }

    std::string path(const char *name) const { return dir_ + "/" + name; }

    // Writes one CMD.CMD the way the program does: created anew, one write.
    void send(const Bytes &sectors, int extra_flags = 0)
    {
        // The ASSERT macros need a void function and return only from this helper, so after a
        // failure the calling test still goes on to its own checks.
        const int fd =
            open(path("CMD.CMD").c_str(), O_WRONLY | O_CREAT | O_TRUNC | extra_flags, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, sectors.data(), sectors.size()), ssize_t(sectors.size()));
        ASSERT_EQ(close(fd), 0);
    }

    // An ordinary buffered read: with direct I/O it still reaches the reader.
    Bytes read_plain(const char *name, off_t offset, size_t count)
    {
        Bytes data(count);
        const int fd = open(path(name).c_str(), O_RDONLY);
        EXPECT_GE(fd, 0);
        const ssize_t n = pread(fd, data.data(), count, offset);
        close(fd);
        // The result has the length actually read, and is empty on an error. The label test relies
        // on this: it asks for 64 bytes and gets the 8 of WSC_TEST.
        data.resize(n < 0 ? 0 : size_t(n));
        return data;
    }

    Bytes read_direct(const char *name, off_t offset, size_t count)
    {
        void *buffer = nullptr;
        // O_DIRECT can demand an aligned buffer, which a vector does not promise, so the data is
        // read into aligned memory and copied out before that is freed.
        EXPECT_EQ(posix_memalign(&buffer, 4096, count), 0);
        const int fd = open(path(name).c_str(), O_RDONLY | O_DIRECT);
        EXPECT_GE(fd, 0);
        const ssize_t n = pread(fd, buffer, count, offset);
        close(fd);
        Bytes data(static_cast<uint8_t *>(buffer),
                   static_cast<uint8_t *>(buffer) + (n < 0 ? 0 : n));
        free(buffer);
        return data;
    }

    // The first `count` bytes of 64 KiB bank `i` of the image; bank(2, 1024) starts at 0x20000.
    // The tests go up to bank 7, so the image must hold at least eight banks.
    Bytes bank(size_t i, size_t count) const
    {
        return Bytes(rom_.begin() + i * 0x10000, rom_.begin() + i * 0x10000 + count);
    }

    std::string base_, dir_, rom_path_;
    Bytes rom_;
    pid_t child_ = -1;
};

} // namespace

TEST_F(FuseMount, LooksLikeAReaderDriveToTheHostLayer)
{
    std::istringstream line(mountinfo_line(dir_));
    std::string field, fstype, source;
    // A mountinfo line has a varying number of optional fields, closed by a lone "-". Only after
    // that mark do the file system type and the source stand at fixed places.
    while (line >> field && field != "-") {
    }
    line >> fstype >> source;
    EXPECT_EQ(fstype, "fuse.wsc-virtual-reader");
    EXPECT_EQ(source, "WSC_TEST");
    const Bytes label = read_plain(".windows-label", 0, 64);
    EXPECT_EQ(std::string(label.begin(), label.end()), "WSC_TEST");
    const Bytes id = read_direct("H-DRIVER.DMP", 0x8000, 1024);
    ASSERT_EQ(id.size(), 1024u);
    EXPECT_STREQ(reinterpret_cast<const char *>(id.data()), "WSC_PCB02_FW301");
}

TEST_F(FuseMount, EveryReadReflectsTheCommandJustWritten)
{
    for (int flags : {0, O_DIRECT}) {
        SCOPED_TRACE(flags);
        for (uint8_t b : {248, 250, 255}) {
            send(application_sector(0x09, 0xC0002, 2, {b, 0}) +
                     application_sector(0x04, 0x20000, 1024),
                 flags);
            EXPECT_EQ(read_plain("H-DRIVER.DMP", 0, 1024), bank(b - 248, 1024)) << int(b);
            EXPECT_EQ(read_direct("H-DRIVER.DMP", 0, 1024), bank(b - 248, 1024)) << int(b);
            EXPECT_EQ(read_plain("DUMP.ROM", 0x20000, 0x10000), bank(b - 248, 0x10000));
        }
    }
}

TEST_F(FuseMount, FilesHeldOpenAreNotServedFromAPageCache)
{
    const int reply = open(path("H-DRIVER.DMP").c_str(), O_RDONLY);
    const int window = open(path("DUMP.ROM").c_str(), O_RDONLY);
    ASSERT_GE(reply, 0);
    ASSERT_GE(window, 0);
    for (uint8_t b : {248, 250, 255}) {
        send(application_sector(0x09, 0xC0002, 2, {b, 0}) +
             application_sector(0x04, 0x20000, 1024));
        Bytes data(1024);
        ASSERT_EQ(pread(reply, data.data(), data.size(), 0), 1024);
        EXPECT_EQ(data, bank(b - 248, 1024)) << int(b);
        ASSERT_EQ(pread(window, data.data(), data.size(), 0x20000), 1024);
        EXPECT_EQ(data, bank(b - 248, 1024)) << int(b);
    }
    close(reply);
    close(window);
}

TEST_F(FuseMount, CommandFileOpenedReadWriteAndTruncatedLikeWineDoes)
{
    const int fd = open(path("CMD.CMD").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 0), 0);
    const Bytes cmd =
        application_sector(0x09, 0xC0002, 2, {249, 0}) + application_sector(0x04, 0x20000, 16);
    ASSERT_EQ(write(fd, cmd.data(), cmd.size()), ssize_t(cmd.size()));
    ASSERT_EQ(close(fd), 0);
    EXPECT_EQ(read_plain("H-DRIVER.DMP", 0, 16), bank(1, 16));
}

// The reader's process died and its mount went away: the mount point is a
// bare folder of the file system below. The session's resolved volume must
// send nothing there, not even leave an empty command file.
TEST_F(FuseMount, NothingIsWrittenOnceTheMountIsGone)
{
    ReaderSession session(native_reader_setup());
    ASSERT_TRUE(find_reader(session, "WSC"));
    ASSERT_EQ(kill(child_, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child_, &status, 0), child_);
    child_ = -1;
    ASSERT_EQ(umount2(dir_.c_str(), MNT_DETACH), 0);

    uint8_t sector[reader_sector::kSize] = {};
    EXPECT_EQ(send_command_sectors(session, sector, sizeof sector), 0);
    EXPECT_NE(access(path("CMD.CMD").c_str(), F_OK), 0) << "a command file in the bare folder";
}
