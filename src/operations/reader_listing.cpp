/*
 * Finds readers by walking the host's removable drives and opening a short session on each.
 * removable_drives() supplies letters and labels, and attached_readers() takes that list and reads
 * the identification behind each drive it can take. reader_in_bootloader() picks from the result
 * of both, reader_held() tries a single letter, and reader_drive_present() goes by labels alone.
 * The sessions work on a copy of the setup whose lock wait is zero.
 */
#include "operations/reader_listing.h"

#include "device/channel.h"

#include <algorithm>

namespace {

constexpr int kLabelSize = 100;
constexpr char kBootloaderPrefix[] = "BOOT";

bool starts_with(const std::string &text, const char *prefix)
{
    // compare() stops at the end of a short text, so a text shorter than the prefix, even an empty
    // one, is no match.
    return text.compare(0, std::string(prefix).size(), prefix) == 0;
}

// Lists and looks never wait for a reader another user holds.
ReaderSetup without_wait(const ReaderSetup &setup)
{
    ReaderSetup no_wait = setup;
    no_wait.lock_wait_ms = 0;
    return no_wait;
}

} // namespace

bool RemovableDrive::labelled_reader() const
{
    return starts_with(label, kReaderPrefix);
}

bool AttachedReader::cartridge_ready() const
{
    return starts_with(label, kReaderPrefix) && starts_with(identification, kReaderPrefix);
}

std::vector<RemovableDrive> removable_drives(Host &host)
{
    std::vector<RemovableDrive> drives;
    const uint32_t present = host.logical_drives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Bit 0 stands for A: a mask of 0x18 has bits 3 and 4 set and gives D and E.
        if (!(present & (1u << (letter - 'A'))) || !host.is_removable(letter))
            continue;
        // Zeroed so that the label is an empty string if volume_label() writes nothing.
        char label[kLabelSize] = {};
        host.volume_label(letter, label, kLabelSize);
        drives.push_back(RemovableDrive{letter, label});
    }
    return drives;
}

std::vector<AttachedReader> attached_readers(const ReaderSetup &setup,
                                             const std::vector<RemovableDrive> &drives)
{
    const ReaderSetup no_wait = without_wait(setup);
    std::vector<AttachedReader> readers;
    for (const RemovableDrive &drive : drives) {
        AttachedReader r;
        r.letter = drive.letter;
        r.label = drive.label;
        r.mount_point = setup.host->mount_point(drive.letter);
        ReaderSession session(no_wait);
        if (!session.take(drive.letter, setup.host->open_volume(drive.letter))) {
            r.in_use = session.met_reader_in_use();
            r.lock_problem = session.lock_problem();
            // No identification was read, so only the label can tell that this is a reader. A
            // drive that failed for another cause is left out.
            if ((r.in_use || !r.lock_problem.empty()) && drive.labelled_reader())
                readers.push_back(r);
            continue;
        }
        if (!read_identification(session, &r.identification))
            continue;
        r.bootloader = starts_with(r.identification, kBootloaderPrefix);
        if (r.bootloader || r.cartridge_ready())
            readers.push_back(r);
    }
    return readers;
}

bool reader_held(const ReaderSetup &setup, char letter)
{
    ReaderSession session(without_wait(setup));
    // A failed take alone does not mean held, since a lock problem fails it too; the session knows
    // the cause only after take() has run.
    return !session.take(letter, setup.host->open_volume(letter)) && session.met_reader_in_use();
}

bool reader_drive_present(Host &host)
{
    const std::vector<RemovableDrive> drives = removable_drives(host);
    return std::any_of(drives.begin(), drives.end(),
                       [](const RemovableDrive &d) { return d.labelled_reader(); });
}

char reader_in_bootloader(const ReaderSetup &setup)
{
    // only_drive filters the finished listing, so the other drives are read as well; at 0 the
    // first bootloader in letter order is returned.
    for (const AttachedReader &r : attached_readers(setup, removable_drives(*setup.host)))
        if (r.bootloader && (setup.only_drive == 0 || r.letter == setup.only_drive))
            return r.letter;
    return 0;
}
