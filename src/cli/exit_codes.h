// The command line's exit codes, the contract scripts rely on.
#pragma once

enum ExitCode : int {
    kExitSuccess = 0,  // the run did all its work
    kExitFailed = 1,   // the operation failed (device, file, verify), was cancelled, or the
                       // reader is in use by another program
    kExitUsage = 2,    // bad command line: unknown option, missing file, size not allowed
    kExitNoReader = 3, // no reader found (or not the one asked for)
};

// The table printed by --help and the README.
inline constexpr const char *kExitCodeHelp =
    "Exit codes:\n"
    "  0  success: the run did all its work\n"
    "  1  the operation failed (device, file or verify), was cancelled, or the\n"
    "     reader is in use by another program\n"
    "  2  usage error (unknown option, missing file, size not allowed,\n"
    "     several readers and no --reader)\n"
    "  3  no reader found\n";
