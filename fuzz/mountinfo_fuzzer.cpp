// The mount table as the Linux layer reads it: mountinfo text and the
// escapes of its fields and of /dev/disk/by-label names. The whole input is
// also handed to a LinuxHost as its mount table, from memory, so the volume
// list, drive letters and path mapping see the same text.
#include "device/host_linux.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Empty /sys and by-label trees: no volume but the virtual reader's is
// removable, and labels come from the table.
LinuxHostPaths no_trees()
{
    LinuxHostPaths paths;
    paths.sysfs_dev_block = "/nonexistent-sysfs";
    paths.by_label = "/nonexistent-by-label";
    return paths;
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

    LinuxHost host(text, no_trees());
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
