#include "cli/terminal_input.h"

#include <windows.h>

bool input_is_terminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool read_input_line(std::string *line)
{
    line->clear();
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // The handle itself, byte by byte: the C run-time's stream lock would be
    // held while the user thinks. The answers are ASCII in any code page.
    for (char c;;) {
        DWORD n = 0;
        if (!ReadFile(input, &c, 1, &n, nullptr) || n == 0)
            return !line->empty();
        if (c == '\n')
            return true;
        if (c != '\r')
            line->push_back(c);
    }
}
