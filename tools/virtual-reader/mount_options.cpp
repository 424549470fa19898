/*
 * Turns the command line into a MountOptions in one left-to-right pass. Each argument is either
 * the mount point or an option, and an option's text goes through a small parser that checks its
 * range before the pass moves on. Results are stored in the caller's struct as they are read, so a
 * later option overrides an earlier one, and a failed parse leaves the struct partly filled. The
 * first bad argument ends the pass with a message naming it.
 */
#include "mount_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

const char *const kMountUsage =
    "usage: wsc-virtual-reader MOUNTPOINT [options]\n"
    "Mounts a model of the cartridge reader (FUSE 3) until it is unmounted\n"
    "(fusermount3 -u MOUNTPOINT) or interrupted.\n"
    "  -h, --help            print this text and exit\n"
    "  --rom FILE            ROM image (banks ascending, ends with bank 255)\n"
    "  --flash MM:DD         NOR flash cartridge with this JEDEC pair (default 01:7E)\n"
    "  --mask-rom            mask ROM cartridge (no identifier mode, not writable)\n"
    "  --flash-size BYTES    flash chip size (default: the whole 16 MB bank space)\n"
    "  --sram BYTES          save memory size, 0 for none (default 32768)\n"
    "  --key HEX16           device key, 8 bytes as 16 hex digits\n"
    "  --firmware ID         firmware identification (default WSC_PCB02_FW301;\n"
    "                        \"\" starts in the bootloader)\n"
    "  --erase-time SECONDS  chip erase duration (default 3)\n"
    "  --link usb-fs|none    model a USB full-speed link (default none)\n"
    "  --restart-ms MS       a reboot takes the reader's files away this long\n"
    "                        (default 0)\n"
    "  --label TEXT          volume label (default WSC)\n"
    "  --trace FILE          append every decoded command, read, and look-up or\n"
    "                        open refused while restarting to FILE, with the\n"
    "                        calling thread\n"
    "  --fault F             unplug-after=N, no-command-file, erase-never-ends,\n"
    "                        slow-block-write, bad-firmware-bank=N, corrupt-replies,\n"
    "                        freeze-after=N (reads after N commands never answer)\n";

namespace {

// Accepts a whole number in C notation, because base 0 lets strtol take decimal, 0x hex and
// leading-zero octal: 65536 and 0x10000 are the same size. Empty text and trailing characters are
// refused, so "12k" fails at the k. An overflowing number comes back clamped to the limits of long
// and then fails the range test. `out` is written even on failure.
bool parse_number(const char *text, long min, long max, long &out)
{
    char *end = nullptr;
    out = std::strtol(text, &end, 0);
    return *text && *end == '\0' && out >= min && out <= max;
}

// Each call sets one field of `faults` and leaves the others alone, so repeated --fault options
// add up.
bool parse_fault(const std::string &f, ReaderFaults &faults)
{
    long n = 0;
    // Gives the text after `prefix`, or null when `f` does not start with it. The pointer points
    // into `f`. With nothing after the '=', it is an empty string, which parse_number refuses.
    const auto value = [&f](const char *prefix) {
        return f.rfind(prefix, 0) == 0 ? f.c_str() + std::strlen(prefix) : nullptr;
    };
    if (const char *v = value("unplug-after=")) {
        if (!parse_number(v, 0, 1L << 30, n))
            return false;
        faults.unplug_after_commands = int(n);
    } else if (const char *b = value("bad-firmware-bank=")) {
        // Banks count from 0, so the last of the 20 is 19.
        if (!parse_number(b, 0, 19, n))
            return false;
        faults.failing_firmware_bank = int(n);
    } else if (const char *z = value("freeze-after=")) {
        if (!parse_number(z, 0, 1L << 30, n))
            return false;
        faults.freeze_after_commands = int(n);
    } else if (f == "no-command-file") {
        faults.command_file_cannot_be_created = true;
    } else if (f == "erase-never-ends") {
        faults.erase_never_ends = true;
    } else if (f == "slow-block-write") {
        faults.slow_block_write_us = kSlowBlockWriteUs;
    } else if (f == "corrupt-replies") {
        faults.corrupt_replies = true;
    } else {
        return false;
    }
    return true;
}

// Reads the key two digits at a time, first pair into key[0]: the pair "1F" becomes "0x1F" and is
// stored as 31. A pair with a non-hex character stops strtol early and fails the whole key, with
// the bytes before it already stored.
bool parse_key(const std::string &hex, std::array<uint8_t, 8> &key)
{
    if (hex.size() != 16)
        return false;
    for (size_t i = 0; i < 8; ++i) {
        long byte = 0;
        if (!parse_number(("0x" + hex.substr(2 * i, 2)).c_str(), 0, 255, byte))
            return false;
        key[i] = uint8_t(byte);
    }
    return true;
}

} // namespace

bool parse_mount_options(int argc, char **argv, MountOptions &out, std::string &error)
{
    ReaderOptions &r = out.reader;
    r.link = LinkModel{0, 0}; // real time passes by itself under FUSE
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        const bool has_value = i + 1 < argc;
        const char *value = has_value ? argv[i + 1] : "";
        long n = 0;
        bool ok = true;
        if (opt == "--help" || opt == "-h") {
            // Help wins at once: later arguments go unchecked and no mount point is needed. A bad
            // option before it is still reported.
            out.help = true;
            return true;
        }
        if (opt == "--mask-rom") {
            // --flash sets the kind back to Flash, so whichever of the two comes last decides. The
            // `continue` also skips the step over a value, since this option has none.
            r.cartridge.kind = RomKind::MaskRom;
            continue;
        }
        if (opt.rfind("-", 0) != 0) {
            // Only one mount point is allowed; a second bare argument fails here.
            ok = out.mount_point.empty();
            out.mount_point = opt;
        } else if (opt.rfind("--", 0) != 0 || !has_value) {
            // From here on every option needs a value, so a single-dash option or a last argument
            // without one is refused. The next argument is taken as the value even if it begins
            // with a dash.
            ok = false;
        } else if (opt == "--rom") {
            std::ifstream in(value, std::ios::binary);
            r.cartridge.rom.assign(std::istreambuf_iterator<char>(in), {});
            // A file that cannot be opened reads as empty, so both cases are refused here.
            ok = !r.cartridge.rom.empty();
        } else if (opt == "--flash") {
            unsigned m = 0, d = 0;
            // Both halves are hex with or without 0x: "01:7E" gives manufacturer 1 and device 126.
            // Each must fit in a byte, as the casts below would otherwise drop the high bits.
            ok = std::sscanf(value, "%x:%x", &m, &d) == 2 && m <= 0xFF && d <= 0xFF;
            r.cartridge.kind = RomKind::Flash;
            r.cartridge.manufacturer = uint8_t(m);
            r.cartridge.device = uint8_t(d);
        } else if (opt == "--flash-size") {
            ok = parse_number(value, 0x10000, 0x1000000, n);
            r.cartridge.flash_size = uint32_t(n);
        } else if (opt == "--sram") {
            ok = parse_number(value, 0, 0x1000000, n);
            r.cartridge.sram_size = uint32_t(n);
        } else if (opt == "--key") {
            ok = parse_key(value, r.device_key);
        } else if (opt == "--firmware") {
            r.firmware_identification = value;
            // At most 15 characters. An empty string passes, as it selects the bootloader.
            ok = r.firmware_identification.size() < 16;
        } else if (opt == "--erase-time") {
            ok = parse_number(value, 0, 3600, n);
            // Widened before multiplying: 3600 seconds is 3,600,000,000 microseconds, too much for
            // a 32-bit long.
            r.cartridge.erase_time_us = int64_t(n) * 1'000'000;
        } else if (opt == "--restart-ms") {
            ok = parse_number(value, 0, 600000, n);
            r.restart_us = int64_t(n) * 1000;
        } else if (opt == "--link") {
            ok = std::strcmp(value, "usb-fs") == 0 || std::strcmp(value, "none") == 0;
            r.link =
                std::strcmp(value, "usb-fs") == 0 ? LinkModel::usb_full_speed() : LinkModel{0, 0};
        } else if (opt == "--label") {
            out.label = value;
            // The label becomes part of the comma-separated FUSE option string, where a comma
            // would start another option and a backslash acts as an escape.
            ok = !out.label.empty() && out.label.find_first_of(",\\") == std::string::npos;
        } else if (opt == "--trace") {
            out.trace_path = value;
        } else if (opt == "--fault") {
            ok = parse_fault(value, r.faults);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "bad option: " + opt + (has_value ? std::string(" ") + value : "");
            return false;
        }
        // Steps over the value just used. A mount point has none, so the loop's own increment is
        // enough for it.
        if (opt.rfind("--", 0) == 0)
            ++i;
    }
    if (out.mount_point.empty()) {
        error = "no mount point";
        return false;
    }
    return true;
}
