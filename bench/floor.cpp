/*
 * Plays the reader protocol's transfers with bare file operations, to time what the protocol alone
 * costs. Each public run begins with start(), except measure_link(), then selects a 64 KB bank or
 * page and moves its data through send(), which writes command sectors, and read(), which fills
 * the one shared buffer. Each read overwrites the part of that buffer it covers, so a block must
 * be written out before the next is read. Results gather in an `ok` flag that does not stop the
 * loops over banks and pages.
 */
#include "floor.h"

#include "virtual-reader/reader_sector.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

namespace sector = reader_sector;

constexpr int kBlock = 65536;
constexpr uint32_t kSaveWindow = 0x10000;
constexpr uint32_t kRomWindow = 0x20000;
constexpr uint32_t kSaveBank = 0xC0001;
constexpr uint32_t kRomBank = 0xC0002;
constexpr uint32_t kMaxRead = 8192;
constexpr uint32_t kReplyRead = 1024;
constexpr uint32_t kIdentification = 0x8000;

std::vector<uint8_t> sector_of(uint8_t klass, uint8_t opcode, uint32_t address, uint16_t length,
                               uint16_t value = 0)
{
    std::vector<uint8_t> s(sector::kSize, 0);
    s[sector::kClass] = klass;
    s[sector::kOpcode] = opcode;
    // Lowest byte first: address 0x20AAA is stored as AA, 0A, 02, 00.
    for (int i = 0; i < 4; ++i)
        s[sector::kAddress + i] = uint8_t(address >> (8 * i));
    s[sector::kLength] = uint8_t(length);
    s[sector::kLength + 1] = uint8_t(length >> 8);
    s[sector::kPayload] = uint8_t(value);
    s[sector::kPayload + 1] = uint8_t(value >> 8);
    sector::frame(s.data());
    return s;
}

std::vector<uint8_t> app(uint8_t opcode, uint32_t address, uint16_t length, uint16_t value = 0)
{
    return sector_of(sector::kClassApplication, opcode, address, length, value);
}

// The user's file as the program writes it: a temporary file beside the
// chosen name, written block by block, synced, then renamed into place.
class OutputFile {
  public:
    explicit OutputFile(std::string path)
        : path_(std::move(path)), temp_(path_ + ".floor-part"),
          fd_(::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666))
    {
    }
    // An open descriptor here means commit() never ran, so the partial temporary file is removed
    // and the chosen name stays untouched.
    ~OutputFile()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(temp_.c_str());
        }
    }
    // A copy would close the same descriptor and unlink the same file a second time.
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool write(const uint8_t *data, size_t count)
    {
        return fd_ >= 0 && ::write(fd_, data, count) == ssize_t(count);
    }
    bool commit()
    {
        if (fd_ < 0)
            return false;
        // The data is synced before the rename, so the chosen name never points at bytes still
        // unwritten. The close runs even when the sync failed, and clearing fd_ keeps the
        // destructor from closing it again.
        const bool synced = ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return synced && closed && std::rename(temp_.c_str(), path_.c_str()) == 0;
    }

  private:
    // The order of these members matters: temp_ is built from path_, and fd_ is opened from temp_.
    std::string path_;
    std::string temp_;
    int fd_;
};

double seconds_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

Floor::Floor(std::string mount_point)
    : dir_(std::move(mount_point)),
      buffer_(static_cast<uint8_t *>(std::aligned_alloc(4096, kBlock)))
{
}

Floor::~Floor()
{
    std::free(buffer_);
}

bool Floor::send(const Sectors &sectors)
{
    const int fd =
        ::open((dir_ + "/CMD.CMD").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, sectors.data(), sectors.size()) == ssize_t(sectors.size());
    ::fsync(fd); // a real reader's drive needs it; FUSE answers it once
    // The close comes first in the condition so that the descriptor is released even after a
    // failed or short write.
    return ::close(fd) == 0 && ok;
}

bool Floor::read(const char *file, uint32_t offset, uint32_t count, uint32_t at)
{
    const int fd = ::open((dir_ + "/" + file).c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::pread(fd, buffer_ + at, count, offset) > 0;
    ::close(fd);
    return ok;
}

bool Floor::select(uint32_t reg, uint32_t value)
{
    return send(app(0x09, reg, 2, uint16_t(value)));
}

bool Floor::start()
{
    return read("H-DRIVER.DMP", kIdentification, kReplyRead) && send(app(0x01, 0, 0));
}

// The returned reference stays valid while other blocks are added, because a std::map does not
// move its elements. An empty entry means the block has not been built yet.
const Floor::Sectors &Floor::block_command(uint8_t opcode, uint32_t address, int chunk, int block)
{
    Sectors &s = blocks_[{opcode, int(address), chunk, block}];
    if (!s.empty())
        return s;
    uint32_t seed = uint32_t(block) * 2654435761u + 1;
    // The last sector carries what is left: with chunks of 500, 131 sectors take 65500 bytes and a
    // 132nd takes 36. `chunk` must be above zero, or the loop never ends.
    for (int at = 0; at < kBlock; at += chunk) {
        const int length = std::min(chunk, kBlock - at);
        Sectors one =
            sector_of(sector::kClassApplication, opcode, address + uint32_t(at), uint16_t(length));
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            one[sector::kPayload + size_t(i)] = uint8_t(seed >> 16);
        }
        // sector_of() framed the sector while its payload was still zero, so it is framed again
        // over the final bytes.
        sector::frame(one.data());
        s.insert(s.end(), one.begin(), one.end());
    }
    return s;
}

bool Floor::dump(int bytes, const std::string &file)
{
    bool ok = start();
    OutputFile out(file);
    const int banks = bytes / kBlock;
    // An image ends at bank 255 whatever its size: 1 MB is 16 banks, 240 to 255, and 16 MB is
    // banks 0 to 255.
    for (int i = 0; i < banks; ++i)
        ok &= select(kRomBank, uint32_t(256 - banks + i)) && read("DUMP.ROM", kRomWindow, kBlock) &&
              out.write(buffer_, kBlock);
    return out.commit() && ok;
}

bool Floor::save_read(int bytes, const std::string &file)
{
    bool ok = start();
    OutputFile out(file);
    for (int page = 0; page < bytes / kBlock; ++page) {
        ok &= select(kSaveBank, uint32_t(page));
        // Eight reads of 8192 bytes land side by side in the buffer and make up one 64 KB page,
        // which goes to the file in a single write.
        for (uint32_t at = 0; at < kBlock; at += kMaxRead)
            ok &= send(app(0x04, kSaveWindow + at, kMaxRead)) &&
                  read("H-DRIVER.DMP", 0, kMaxRead, at);
        ok &= out.write(buffer_, kBlock);
    }
    return out.commit() && ok;
}

bool Floor::save_write(int bytes)
{
    // Built before the clock starts in a first, unmeasured run.
    bool ok = start();
    for (int page = 0; page < bytes / kBlock; ++page)
        ok &=
            select(kSaveBank, uint32_t(page)) && send(block_command(0x06, kSaveWindow, 500, page));
    return ok;
}

bool Floor::flash(int bytes, uint8_t opcode, int chunk, int blank_blocks, bool verify)
{
    bool ok = start();
    // Detection.
    ok &= select(kRomBank, 255) && send(app(0x07, 0x20AAA, 2, 0xAA)) &&
          send(app(0x07, 0x20555, 2, 0x55)) && send(app(0x07, 0x20AAA, 2, 0x90)) &&
          read("DUMP.ROM", kRomWindow, kReplyRead) && send(app(0x07, kRomWindow, 2, 0xF0));
    // Chip erase, polled until the status reads 0xFF.
    ok &= select(kRomBank, 0);
    for (const auto &c : {std::pair<uint32_t, uint16_t>{0x20AAA, 0xAA},
                          {0x20555, 0x55},
                          {0x20AAA, 0x80},
                          {0x20AAA, 0xAA},
                          {0x20555, 0x55},
                          {0x20AAA, 0x10}})
        ok &= send(app(0x07, c.first, 2, c.second));
    // `ok` is tested before the buffer, so a failed command or read ends the polling instead of
    // judging an old reply.
    do
        ok &= send(app(0x05, kRomWindow, 2)) && read("H-DRIVER.DMP", 0, kReplyRead);
    while (ok && buffer_[0] != 0xFF);
    // Device key.
    ok &= send(sector_of(sector::kClassBootloader, 0x04, 0, 0)) &&
          read("H-DRIVER.DMP", 0, kReplyRead);
    const int banks = bytes / kBlock;
    // Skipped blocks still count in the bank number: for 8 MB with 120 blank blocks, blocks 120 to
    // 127 go to banks 248 to 255.
    for (int i = blank_blocks; i < banks; ++i)
        ok &= select(kRomBank, uint32_t(256 - banks + i)) &&
              send(block_command(opcode, kRomWindow, chunk, i));
    // The blank banks are read back too, since the whole image is checked.
    for (int i = 0; verify && i < banks; ++i)
        ok &= select(kRomBank, uint32_t(256 - banks + i)) && read("DUMP.ROM", kRomWindow, kBlock);
    return ok;
}

bool Floor::measure_link(int repeats, double *window_bytes_per_second, double *command_ms)
{
    const Sectors init = app(0x01, 0, 0);
    bool ok = true;
    const double t0 = seconds_now();
    for (int i = 0; i < repeats; ++i)
        ok &= read("DUMP.ROM", kRomWindow, kBlock);
    // This one reading ends the window timing and starts the command timing. Sixteen windows are
    // 1048576 bytes, so 2 seconds would give 524288 bytes per second.
    const double t1 = seconds_now();
    for (int i = 0; i < repeats; ++i)
        ok &= send(init);
    const double t2 = seconds_now();
    *window_bytes_per_second = repeats * double(kBlock) / (t1 - t0);
    *command_ms = (t2 - t1) * 1e3 / repeats;
    return ok;
}
