// deroruv-cli: the cartridge operations from a shell, without a window or a
// display. Qt Core only; the same workers as the window.
#include "cli/command_line.h"
#include "cli/command_run.h"
#include "cli/commands.h"
#include "cli/console_output.h"
#include "cli/exit_codes.h"
#include "cli/file_names.h"
#include "cli/interrupts.h"
#include "operations/catalogue.h"

#include <QCoreApplication>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // Before Qt opens its first descriptor.
    prepare_standard_streams();
    // Before the arguments are read.
    keep_names_as_given();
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
        print_text(stdout, parsed.text);
        return exit_code(output_lost(stdout) ? Ending::Failure : Ending::Success);
    case ParseResult::Version:
        print_text(stdout, QStringLiteral("deroruv-cli %1 (Qt %2)\n")
                               .arg(QLatin1String(DERORUV_VERSION), QLatin1String(qVersion())));
        return exit_code(output_lost(stdout) ? Ending::Failure : Ending::Success);
    case ParseResult::Usage:
        print_text(stderr, parsed.text);
        return exit_code(Ending::Usage);
    case ParseResult::Error: {
        // Through a session, so that --json still gets its one object.
        CommandRun session(parsed.request);
        session.tell_unfinished_runs();
        session.note(parsed.text);
        session.note(QStringLiteral("Run 'deroruv-cli --help' for the commands."));
        return session.finish(Ending::Usage);
    }
    case ParseResult::Run:
        break;
    }
    Interrupts interrupts;
    CommandRun session(parsed.request);
    session.tell_unfinished_runs();
    return session.finish(interrupts.ending_after(run_command(session, interrupts)));
}
