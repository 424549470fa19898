// The command line's text output. Translated console lines must read right
// wherever they go: on a Windows console they are written as UTF-16 (so any
// console code page shows Chinese and Japanese), to a pipe or a file there
// as UTF-8; on other systems in the locale's encoding. One implementation per
// system: console_output.cpp, console_output_windows.cpp.
//
// An output that goes away (a pipe closed by its reader, a full disk) never
// ends a run: the stream is written no more, and the run goes on to its end,
// which says that the output was lost (see CommandRun::finish).
#pragma once

#include <QString>

#include <cstdio>

// Makes standard output and standard error safe to lose before anything
// else runs. POSIX: a closed pipe gives a write error instead of killing the
// process (SIGPIPE), and a descriptor 0, 1 or 2 the caller left closed is
// held by /dev/null, opened for reading only, so that no file opened later
// takes its number (writes to it fail, as to a closed stream). Windows has no
// SIGPIPE and no such reuse: nothing to do.
void prepare_standard_streams();

// Writes `text` as it stands (no newline added) to `stream`, stdout or
// stderr, and flushes it; nothing once a write to `stream` has failed.
void print_text(std::FILE *stream, const QString &text);

// Whether `stream` is a terminal that erases a line on ESC [ K, as the
// progress bar redraws itself with it. A Windows console is first asked to
// take such sequences (virtual terminal processing); one that cannot (an
// older Windows) answers false, and the bar is drawn over with spaces.
bool terminal_erases_lines(std::FILE *stream);

// Whether a write to `stream` has failed (its error indicator stays set).
inline bool output_lost(std::FILE *stream)
{
    return std::ferror(stream) != 0;
}
