// deroruv-cli: the cartridge operations from a shell, without a window or a
// display. Qt Core only; the same workers as the window.
#include "catalogue.h"
#include "command_line.h"
#include "commands.h"
#include "exit_codes.h"
#include "interrupts.h"
#include "session.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The operations speak the window's language; the command line's own
    // texts stay English.
    QTranslator translator;
    install_translation(translator, QCoreApplication::applicationDirPath());
    const ParseResult parsed = parse_command_line(app.arguments().mid(1));
    if (parsed.kind == ParseResult::Help) {
        std::fputs(parsed.text.toLocal8Bit().constData(), stdout);
        return kExitSuccess;
    }
    if (parsed.kind == ParseResult::Error) {
        std::fprintf(stderr, "deroruv-cli: %s\nRun 'deroruv-cli --help' for the commands.\n",
                     parsed.text.toLocal8Bit().constData());
        return kExitUsage;
    }
    Interrupts interrupts;
    Session session(parsed.request);
    return session.finish(run_command(session, interrupts));
}
