// Command-line options of wsc-virtual-reader.
#pragma once

#include "virtual_reader.h"

#include <string>

struct MountOptions {
    std::string mount_point;
    std::string label = "WSC";
    ReaderOptions reader;
};

// Fills `out` from argv; false (with a message in `error`) on a bad option.
bool parse_mount_options(int argc, char **argv, MountOptions &out, std::string &error);

extern const char *const kMountUsage;
