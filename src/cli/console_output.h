// The command line's text output. Translated console lines must read right
// wherever they go: on a Windows console they are written as UTF-16 (so any
// console code page shows Chinese and Japanese), to a pipe or a file there
// as UTF-8; on other systems in the locale's encoding. One implementation per
// system: console_output.cpp, console_output_windows.cpp.
#pragma once

#include <QString>

#include <cstdio>

// Writes `text` as it stands (no newline added) to `stream`, stdout or
// stderr, and flushes it.
void print_text(std::FILE *stream, const QString &text);
