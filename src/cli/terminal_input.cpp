#include "cli/terminal_input.h"

#include <cerrno>
#include <unistd.h>

bool input_is_terminal()
{
    return isatty(STDIN_FILENO) == 1;
}

bool read_input_line(std::string *line)
{
    line->clear();
    // The descriptor itself, byte by byte: stdio's stream lock would be
    // held while the user thinks.
    for (char c;;) {
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return !line->empty();
        if (c == '\n')
            return true;
        if (c != '\r')
            line->push_back(c);
    }
}
