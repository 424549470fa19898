// Command-line options of wsc-virtual-reader.
#pragma once

#include "virtual_reader.h"

#include <string>

struct MountOptions {
    std::string mount_point;
    std::string label = "WSC";
    std::string trace_path; // decoded commands are appended here, one a line
    ReaderOptions reader;
    bool help = false; // --help or -h: print kMountUsage, mount nothing
};

// Fills `out` from argv; false (with a message in `error`) on a bad option.
// An argument that begins with '-' is always an option, never the mount
// point (name such a directory ./-dir).
bool parse_mount_options(int argc, char **argv, MountOptions &out, std::string &error);

extern const char *const kMountUsage;
