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
    // The window's name: the same data folder (DATs, save backups).
    QCoreApplication::setApplicationName(QStringLiteral("deroruv"));
    // The operations speak the window's language; the command line's own
    // texts stay English.
    QTranslator translator;
    install_translation(translator, QCoreApplication::applicationDirPath());
    const ParseResult parsed = parse_command_line(app.arguments().mid(1));
    switch (parsed.kind) {
    case ParseResult::Help:
        std::fputs(parsed.text.toLocal8Bit().constData(), stdout);
        return exit_code(Ending::Success);
    case ParseResult::Version:
        std::printf("deroruv-cli %s (Qt %s)\n", DERORUV_VERSION, qVersion());
        return exit_code(Ending::Success);
    case ParseResult::Usage:
        std::fputs(parsed.text.toLocal8Bit().constData(), stderr);
        return exit_code(Ending::Usage);
    case ParseResult::Error: {
        // Through a session, so that --json still gets its one object.
        Session session(parsed.request);
        session.note(parsed.text);
        session.note(QStringLiteral("Run 'deroruv-cli --help' for the commands."));
        return session.finish(Ending::Usage);
    }
    case ParseResult::Run:
        break;
    }
    Interrupts interrupts;
    Session session(parsed.request);
    return session.finish(run_command(session, interrupts));
}
