/*
 * Builds the list of removable drives from the host's drive bit mask, then reads each one's
 * identification block to pick out the readers; nothing is kept between calls.
 */
#include "attached_readers.h"

#include "channel.h"
#include "host.h"

namespace {

constexpr int kLabelSize = 100;

bool starts_with(const std::string &text, const char *prefix)
{
    // compare stops at the end of a shorter text, so "WS" or an empty label fails to match instead
    // of reading too far.
    return text.compare(0, std::string(prefix).size(), prefix) == 0;
}

} // namespace

std::vector<RemovableDrive> removable_drives()
{
    std::vector<RemovableDrive> drives;
    const uint32_t present = host().logical_drives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Bit 0 is A, so E is bit 4 (0x10).
        if (!(present & (1u << (letter - 'A'))) || !host().is_removable(letter))
            continue;
        char label[kLabelSize] = {};
        host().volume_label(letter, label, kLabelSize);
        drives.push_back(RemovableDrive{letter, label});
    }
    return drives;
}

std::vector<AttachedReader> attached_readers(const std::vector<RemovableDrive> &drives)
{
    std::vector<AttachedReader> readers;
    for (const RemovableDrive &drive : drives) {
        std::string identification;
        if (!read_identification(drive.letter, &identification))
            continue;
        // Tested before the label, so a drive labelled "WSC" that answers "BOOT_WSC300" is listed
        // as a bootloader.
        if (starts_with(identification, "BOOT"))
            readers.push_back(AttachedReader{drive.letter, identification, true});
        else if (starts_with(drive.label, "WSC") && starts_with(identification, "WSC"))
            readers.push_back(AttachedReader{drive.letter, identification, false});
    }
    return readers;
}
