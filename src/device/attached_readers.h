// Which readers are attached right now, for a status line or a listing. Only
// asks the host for its drives and reads identification blocks: no command
// is sent, and neither side of the channel changes its state.
#pragma once

#include <string>
#include <vector>

struct AttachedReader {
    char letter;
    std::string identification; // e.g. "WSC_PCB02_FW301" or "BOOT_WSC300"
    bool bootloader;            // runs its bootloader, not the firmware
};

// A removable drive as the host presents it.
struct RemovableDrive {
    char letter;
    std::string label;
    bool operator==(const RemovableDrive &o) const
    {
        return letter == o.letter && label == o.label;
    }
};

// The removable drives and their labels, in letter order. Cheap: the
// devices themselves are not read.
std::vector<RemovableDrive> removable_drives();

// The readers among `drives`, in letter order: a drive labelled "WSC..."
// whose identification begins with "WSC" (what the operations look for), or
// any drive whose identification begins with "BOOT" (a reader left in its
// bootloader, which the firmware update finds).
std::vector<AttachedReader> attached_readers(const std::vector<RemovableDrive> &drives);
