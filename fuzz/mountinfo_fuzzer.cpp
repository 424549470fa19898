// The mount table as the Linux layer reads it: mountinfo text and the
// escapes of its fields and of /dev/disk/by-label names. The whole input is
// also handed to a LinuxHost as its mount table (a file of ours, empty /sys
// and by-label trees), so the volume list, drive letters and path mapping
// see the same text.
#include "host_linux.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// One mount table file per process, rewritten for every input.
const std::string &table_path()
{
    static const std::string path = [] {
        char name[] = "/tmp/mountinfo-fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        return std::string(name);
    }();
    return path;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    // Every escape shortens its field: decoding never grows text.
    check(decode_octal_escapes(text).size() <= text.size());
    check(decode_hex_escapes(text).size() <= text.size());

    const std::vector<MountEntry> entries = parse_mountinfo(text);
    for (const MountEntry &m : entries)
        check(m.mount_point.size() <= text.size() && m.source.size() <= text.size());

    {
        std::ofstream(table_path(), std::ios::binary | std::ios::trunc) << text;
    }
    LinuxHost host({table_path(), "/nonexistent-sysfs", "/nonexistent-by-label"});
    const std::vector<RemovableVolume> volumes = host.volumes();
    check(volumes.size() <= 23); // D: to Z:
    for (const RemovableVolume &v : volumes) {
        char label[12];
        check(host.volume_label(v.letter, label, sizeof label));
        std::string native;
        check(host.map_path(std::string(1, v.letter) + ":\\CMD.CMD", &native));
        check(host.is_removable(v.letter));
    }
    check(__builtin_popcount(host.logical_drives()) == int(volumes.size()));
    return 0;
}
