// The command line's exit codes and JSON result words, the contract scripts
// rely on.
#pragma once

// How a run ended.
enum class Ending {
    Success,   // the run did all its work and nothing contradicts its data
    Failure,   // the operation failed (device, file or verify), or the reader is in use;
               // also a good image whose report (or copy) could not be written beside it
    Cancelled, // Ctrl-C or SIGTERM
    Usage,     // bad command line: unknown option, missing file, OUT exists...
    NoReader,  // no reader found (or not the one asked for), or one in its bootloader
    Suspect,   // the run did all its work but its data is in doubt (see Doubt)
};

constexpr int exit_code(Ending ending)
{
    switch (ending) {
    case Ending::Success:
        return 0;
    case Ending::Failure:
    case Ending::Cancelled:
        return 1;
    case Ending::Usage:
        return 2;
    case Ending::NoReader:
        return 3;
    case Ending::Suspect:
        return 4;
    }
    return 1;
}

// The JSON object's "result".
constexpr const char *result_word(Ending ending)
{
    switch (ending) {
    case Ending::Success:
        return "success";
    case Ending::Failure:
        return "failure";
    case Ending::Cancelled:
        return "cancelled";
    case Ending::Usage:
        return "usage";
    case Ending::NoReader:
        return "no-reader";
    case Ending::Suspect:
        return "suspect";
    }
    return "failure";
}

// The table printed by --help and the README.
inline constexpr const char *kExitCodeHelp =
    "Exit codes:\n"
    "  0  success: the run did all its work and nothing contradicts its data\n"
    "     (a dump verified by a DAT, or simply in none)\n"
    "  1  the operation failed (device, file or verify) or was cancelled, or the\n"
    "     reader is in use by another program, or standard output could not be\n"
    "     written (the run still went on to its end); also a good dump or save\n"
    "     whose report could not be written beside it (the image is kept)\n"
    "  2  usage error (unknown option, missing file, size not allowed, OUT\n"
    "     exists and no --force, several readers and no --reader)\n"
    "  3  no reader found, or only one left in its bootloader by an update that\n"
    "     did not finish ('deroruv-cli update' restores its firmware)\n"
    "  4  done, but the data is suspect: shorter than its header's ROM size,\n"
    "     a header checksum mismatch, close to a DAT entry but different, or\n"
    "     blank (one byte value throughout: no cartridge, or dirty contacts)\n";
