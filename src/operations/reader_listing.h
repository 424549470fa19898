// Which readers are attached right now: the one listing behind the window's
// status line and the command line's reader list and choice. Only asks the
// host for its drives and reads identification blocks: no command is sent,
// and a reader that another user holds is not read at all.
#pragma once

#include "device/reader_session.h"

#include <string>
#include <vector>

struct AttachedReader {
    char letter = 0;
    std::string label;
    std::string mount_point;    // empty where the host shows drives by letter only
    std::string identification; // e.g. "WSC_PCB02_FW301" or "BOOT_WSC300"; empty when in use
    bool bootloader = false;    // runs its bootloader, not the firmware
    bool in_use = false;        // another user holds it (a run, another program)
    std::string lock_problem;   // why its lock cannot be taken; it is not read then

    // Label and identification both begin with "WSC": the cartridge
    // operations can use it (a reader in its bootloader only updates).
    bool cartridge_ready() const;
};

// A removable drive as the host presents it.
struct RemovableDrive {
    char letter;
    std::string label;
    // Labelled as a reader ("WSC..."), whatever it holds now.
    bool labelled_reader() const;
    bool operator==(const RemovableDrive &o) const
    {
        return letter == o.letter && label == o.label;
    }
};

// The removable drives and their labels, in letter order. Cheap: the
// devices themselves are not read.
std::vector<RemovableDrive> removable_drives(Host &host);

// The readers among `drives`, in letter order: a drive labelled "WSC..."
// whose identification begins with "WSC" (what the operations look for), or
// any drive whose identification begins with "BOOT" (a reader left in its
// bootloader, which the firmware update finds); a drive labelled "WSC..."
// that another user holds is listed as in use, and one whose lock cannot be
// taken with the lock's problem. Each is held only while its identification
// is read, and not waited for when held.
std::vector<AttachedReader> attached_readers(const ReaderSetup &setup,
                                             const std::vector<RemovableDrive> &drives);

// Whether another user (a run, another program) holds the reader on
// `letter` now: its lock is tried and let go at once, nothing is read.
bool reader_held(const ReaderSetup &setup, char letter);

// Whether any removable drive is labelled as a reader ("WSC..."): what the
// operations look for first. Cheap: no device is read.
bool reader_drive_present(Host &host);

// A reader left in its bootloader among the drives `setup` reaches (a
// firmware update did not finish); its letter, 0 when there is none.
char reader_in_bootloader(const ReaderSetup &setup);
