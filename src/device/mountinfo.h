// The mount table as Linux shows it in /proc/self/mountinfo, and the escapes
// of the names the Linux layer reads (mountinfo's and /dev/disk/by-label's).
#pragma once

#include <string>
#include <vector>

// One line of /proc/self/mountinfo, escapes decoded.
struct MountEntry {
    int id = 0; // unique among the mounts present
    unsigned major = 0;
    unsigned minor = 0;
    std::string root; // the mounted directory within its filesystem
    std::string mount_point;
    std::string fstype; // "vfat", "fuse.wsc-virtual-reader", ...
    std::string source; // the mount source ("/dev/sdb1", a label, ...)
};

// The FUSE type of the project's virtual reader; its mount source is its label.
constexpr const char *kVirtualReaderFsType = "fuse.wsc-virtual-reader";

// Parses mountinfo text; malformed lines are skipped.
std::vector<MountEntry> parse_mountinfo(const std::string &text);
// Decodes mountinfo's octal escapes ("\040" is a space).
std::string decode_octal_escapes(const std::string &field);
// Decodes /dev/disk/by-label's hex escapes ("\x20" is a space).
std::string decode_hex_escapes(const std::string &name);
