// What the program believes of the reader's drive: its volume label, the
// identification block, the reply file and the window file, all made of the
// input, behind the in-process virtual host. Discovery on both sides, the
// reply reads with their short-read rules, the status, device-key and
// checksum replies, and the flash-chip and game-header decodes run on them.
#include "bootloader_commands.h"
#include "cartridge_commands.h"
#include "cartridge_info.h"
#include "channel.h"
#include "virtual_host.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Discovery prints each candidate's identification; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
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

    std::vector<uint8_t> reply_file(std::max<size_t>(reply_size, reply.size()), 0);
    std::copy(reply.begin(), reply.end(), reply_file.begin());
    for (size_t i = 0; i < identification.size(); ++i)
        if (kIdentificationOffset + i < reply_file.size())
            reply_file[kIdentificationOffset + i] = identification[i];
    // The window file: the window bytes where flash-chip detection reads.
    std::vector<uint8_t> window_file(kRomWindow + window.size(), 0xFF);
    std::copy(window.begin(), window.end(), window_file.begin() + kRomWindow);

    auto volume = std::make_shared<MemoryVolume>();
    volume->put("H-DRIVER.DMP", reply_file);
    volume->put("DUMP.ROM", window_file);
    VirtualHost host;
    host.add_drive('E', removable, label, volume);
    ReaderSetup setup;
    setup.host = &host;
    setup.clock = &monotonic_clock();
    ReaderSession session(setup);

    if (find_reader(session, "WSC")) {
        std::vector<uint8_t> dest(size_t(std::max(read_count, 0)) + 1);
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
        std::vector<uint8_t> dest(size_t(std::max(read_count, 0)) + 1);
        const int n = read_maintenance_reply(session, "E:\\H-DRIVER.DMP", dest.data(), read_count,
                                             read_offset);
        check(n >= 0 && n <= std::max(read_count, 0) + 2048);
        bl_read_checksum(session, 0x8004000);
        uint8_t key[16];
        bl_read_device_key(session, key, sizeof key);
    }
    return 0;
}
