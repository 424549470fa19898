// The command line's exit codes and JSON result words, the contract scripts
// rely on.
#pragma once

// How a run ended.
enum class Ending {
    Success,     // the run did all its work and nothing contradicts its data
    Failure,     // the operation failed (device, file or verify), or the reader is in use;
                 // also a good image whose report (or copy) could not be written beside it
    Cancelled,   // the user answered Cancel at a question
    Interrupted, // Ctrl-C (SIGINT; on Windows also Ctrl-Break, closing the console)
    Terminated,  // SIGTERM
    Usage,       // bad command line: unknown option, missing file, OUT exists...
    NoReader,    // no reader found (or not the one asked for), or one in its bootloader
    Suspect,     // the run did all its work but its data is in doubt (see Doubt)
};

constexpr int exit_code(Ending ending)
{
    switch (ending) {
    case Ending::Success:
        return 0;
    case Ending::Failure:
    case Ending::Cancelled:
        return 1;
    // 128 and the signal's number, as a shell reports a program the signal ended.
    case Ending::Interrupted:
        return 130;
    case Ending::Terminated:
        return 143;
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
    case Ending::Interrupted:
    case Ending::Terminated:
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
    "  1  the operation failed (device, file or verify) or was cancelled at its\n"
    "     question, or the reader is in use by another program, or standard\n"
    "     output could not be written (the run still went on to its end); also a\n"
    "     good dump or save whose report could not be written beside it (the\n"
    "     image is kept)\n"
    "  2  usage error (unknown option, missing file, size not allowed, OUT\n"
    "     exists and no --force, several readers and no --reader, flash or update\n"
    "     without a terminal to ask on and no --yes)\n"
    "  3  no reader found, or only one left in its bootloader by an update that\n"
    "     did not finish ('deroruv-cli update' restores its firmware)\n"
    "  4  done, but the data is suspect: shorter than its header's ROM size,\n"
    "     a header checksum mismatch, close to a DAT entry but different, or\n"
    "     blank (one byte value throughout: no cartridge, or dirty contacts)\n"
    "  130  cancelled by Ctrl-C (143: by SIGTERM)\n";
