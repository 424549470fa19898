// The sub-commands, their options and the parsed request of one run.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The sub-commands, in the order the overview lists them.
enum class Command { Readers, Info, Dump, ReadSave, WriteSave, Flash, Verify, Update, Check };

struct Request {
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
    QString report;          // --report FILE
    bool json = false;
    bool quiet = false;
    bool verbose = false; // the reader search's lines on stderr
};

struct ParseResult {
    enum Kind { Run, Help, Error } kind = Error;
    Request request;
    QString text; // the help text, or the error message
};

// Parses the arguments after the program name.
ParseResult parse_command_line(const QStringList &arguments);
