#include "cli/console_output.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void prepare_standard_streams()
{
    std::signal(SIGPIPE, SIG_IGN);
    // open() takes the lowest free number: the closed one, in turn.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1)
            open("/dev/null", O_RDONLY);
}

void print_text(std::FILE *stream, const QString &text)
{
    if (output_lost(stream))
        return;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

bool terminal_erases_lines(std::FILE *stream)
{
    return isatty(fileno(stream)) != 0;
}
