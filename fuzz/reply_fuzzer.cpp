// What the program believes of the reader's drive: its volume label, the
// identification block, the reply file and the window file, all made of the
// input, behind the in-process virtual host. Discovery on both sides, the
// reply reads with their short-read rules, the status, device-key and
// checksum replies, and the flash-chip and game-header decodes run on them.
#include "checks/game_info.h"
#include "device/cartridge_commands.h"
#include "device/channel.h"
#include "device/flash_chip.h"
#include "maintenance/bootloader_commands.h"
#include "support/virtual_host.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kIdentificationOffset = 0x8000;
constexpr uint32_t kRomWindow = 0x20000;
constexpr int kHeaderAt = 0xFFFF6;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The reader's drive and a session on it, made once and kept for every
// input as a run keeps its own: the files are rewritten in place, so their
// memory is reused, and the session starts its time-limit watch thread
// once. Made anew per input, these cost more than the input itself. Every
// input begins with a discovery, which resets what the session remembers
// of a reader.
class Drive {
  public:
    Drive() : session_(setup()) {}

    ReaderSession &session() { return session_; }
    void attach(bool removable, const std::string &label)
    {
        host_.add_drive('E', removable, label, volume_);
    }
    // Rewrites the file `name`: `size` bytes of 0x00 (0xFF when `erased`,
    // as erased flash reads), each of `parts` (offset, bytes) written over
    // them as far as `size` reaches.
    void write(const char *name, uint32_t size, bool erased,
               std::initializer_list<std::pair<uint32_t, const std::vector<uint8_t> *>> parts)
    {
        static const std::vector<uint8_t> zeros(kRomWindow, 0x00), ones(kRomWindow, 0xFF);
        const std::vector<uint8_t> &filler = erased ? ones : zeros;
        const std::unique_ptr<HostFile> file = volume_->create_file(name);
        for (uint32_t at = 0; at < size; at += kRomWindow)
            file->write(filler.data(), std::min(size - at, kRomWindow));
        for (const auto &[offset, bytes] : parts) {
            if (offset >= size)
                continue;
            file->seek(offset);
            file->write(bytes->data(), std::min<int64_t>(int64_t(bytes->size()), size - offset));
        }
    }

  private:
    ReaderSetup setup()
    {
        ReaderSetup s;
        s.host = &host_;
        s.clock = &monotonic_clock();
        return s;
    }

    VirtualHost host_;
    const std::shared_ptr<MemoryVolume> volume_ = std::make_shared<MemoryVolume>();
    ReaderSession session_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Discovery prints each candidate's identification; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Drive drive;
    static std::vector<uint8_t> dest;
    ReaderSession &session = drive.session();

    FuzzedDataProvider in(data, size);
    const bool removable = in.ConsumeBool();
    const std::string label = in.ConsumeRandomLengthString(120);
    // The reply file: reply bytes at 0, identification at 0x8000, cut or
    // grown to a chosen size.
    const uint32_t reply_size = in.ConsumeIntegralInRange<uint32_t>(0, 0x10000);
    const int read_offset = in.ConsumeIntegral<int>();
    const int read_count = in.ConsumeIntegralInRange<int>(-1, 10000);
    const std::vector<uint8_t> reply = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 64));
    const std::vector<uint8_t> window =
        in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 1100));
    const std::vector<uint8_t> identification = in.ConsumeRemainingBytes<uint8_t>();

    drive.write("H-DRIVER.DMP", std::max(reply_size, uint32_t(reply.size())), false,
                {{0, &reply}, {kIdentificationOffset, &identification}});
    // The window file: the window bytes where flash-chip detection reads.
    drive.write("DUMP.ROM", kRomWindow + uint32_t(window.size()), true, {{kRomWindow, &window}});
    drive.attach(removable, label);
    dest.assign(size_t(std::max(read_count, 0)) + 1, 0);

    if (find_reader(session, "WSC")) {
        const int n = read_reply(session, read_offset, dest.data(), read_count);
        check(n >= 0 && n <= std::max(read_count, 1024));
        bool ok = false;
        read_status(session, 0x10000, &ok);
        uint8_t key[16];
        read_device_key(session, key);
        FlashInfo flash;
        detect_flash_chip(session, &flash);
        uint8_t header[10];
        read_cartridge(session, kHeaderAt, header, sizeof header); // the reply's first bytes
        GameInfo game;
        decode_game_header(header, &game);
        check(game.rom_size >= 0 && game.save_size >= 0);
    }
    if (find_maintenance_reader(session)) {
        check(session.letter() == 'E');
        const int n = read_maintenance_reply(session, "E:\\H-DRIVER.DMP", dest.data(), read_count,
                                             read_offset);
        check(n >= 0 && n <= std::max(read_count, 0) + 2048);
        bl_read_checksum(session, 0x8004000);
        uint8_t key[16];
        bl_read_device_key(session, key, sizeof key);
    }
    return 0;
}
