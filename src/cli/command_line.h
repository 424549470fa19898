// The sub-commands, their options and the parsed request of one run.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The sub-commands, in the order the overview lists them.
enum class Command { Readers, Info, Dump, ReadSave, WriteSave, Flash, Verify, Update, Check };

struct CommandOptions {
    Command id = Command::Readers;
    QString command;   // "dump", "flash", ...
    QStringList files; // the command's file arguments (OUT, IN or FILE)
    QString size_text; // --size as given; empty when not given
    int32_t size = 0;  // bytes, when --size names a size
    bool size_auto = false;
    bool verify = false;     // --verify
    bool read_twice = false; // --read-twice
    bool stable = true;      // --burn stable (the window's default) or fast
    QString reader;          // --reader X: or a mount point
    QStringList dats;        // --dat FILE, repeatable
    bool dat_folder = true;  // the DATs of the window's DAT folder too (--no-dat-folder)
    bool force = false;      // --force: an existing OUT is overwritten; write-save: IN is
                             // written even when larger than the save memory
    bool backup = true;      // write-save: the save memory is backed up first (--no-backup)
    bool yes = false;        // flash, update: go on without asking (--yes)
    QString out_dir;         // dump --out-dir DIR: named from the DAT entry or the header
    QString report;          // --report FILE
    bool json = false;
    bool quiet = false;
    bool verbose = false; // the reader search's lines on stderr
};

struct ParseResult {
    // Usage: no command at all (the overview goes to stderr).
    enum Kind { Run, Help, Version, Usage, Error } kind = Error;
    // Run: the whole request. Error: the command, when one was named, and
    // --json, so that even a refused command line gets its JSON object.
    CommandOptions request;
    QString text; // the help text or overview, or the error message
};

// Parses the arguments after the program name.
ParseResult parse_command_line(const QStringList &arguments);
