// deroruv-cli's command line: the input is the argument list, one argument
// per NUL-separated piece (UTF-8, as the shell hands it over). Beside "no
// crash", a request the parser accepts must come back unchanged when it is
// written out again as a plain command line and parsed a second time, and
// its size must be one the settings tables know.
#include "cli/command_line.h"
#include "operations/setting_tables.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QStringList arguments_of(const uint8_t *data, size_t size)
{
    QStringList arguments;
    const char *text = reinterpret_cast<const char *>(data);
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == '\0') {
            arguments << QString::fromUtf8(text + start, int(i - start));
            start = i + 1;
        }
    }
    return arguments;
}

// The request as a command line: each option that differs from its default,
// then the files after "--", so that a file named like an option stays one.
QStringList written_out(const CommandOptions &r)
{
    QStringList line{r.command};
    if (!r.size_text.isEmpty())
        line << QStringLiteral("--size=") + r.size_text;
    if (r.verify)
        line << QStringLiteral("--verify");
    if (!r.stable)
        line << QStringLiteral("--burn=fast");
    if (!r.reader.isEmpty())
        line << QStringLiteral("--reader=") + r.reader;
    for (const QString &dat : r.dats)
        line << QStringLiteral("--dat=") + dat;
    if (!r.dat_folder)
        line << QStringLiteral("--no-dat-folder");
    if (r.force)
        line << QStringLiteral("--force");
    if (!r.backup)
        line << QStringLiteral("--no-backup");
    if (!r.report.isEmpty())
        line << QStringLiteral("--report=") + r.report;
    if (r.json)
        line << QStringLiteral("--json");
    if (r.quiet)
        line << QStringLiteral("--quiet");
    return line << QStringLiteral("--") << r.files;
}

template <typename Table> bool in_table(const Table &table, int32_t bytes)
{
    for (const SettingChoice &row : table)
        if (row.value == bytes)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The parser's help text names the application.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ParseResult parsed = parse_command_line(arguments_of(data, size));
    if (parsed.kind != ParseResult::Run) {
        // Only --version leaves its text to the program, which knows its version.
        check(parsed.kind == ParseResult::Version || !parsed.text.isEmpty());
        return 0;
    }
    const CommandOptions &r = parsed.request;
    check(r.files.size() <= 1);
    // A size is taken from the tables, or left to the cartridge's header.
    if (r.size_auto || r.size_text.isEmpty())
        check(r.size == 0);
    else
        check(in_table(kRomSizes, r.size) || in_table(kSramSizes, r.size));

    const ParseResult again = parse_command_line(written_out(r));
    check(again.kind == ParseResult::Run);
    const CommandOptions &s = again.request;
    check(s.command == r.command && s.files == r.files && s.size_text == r.size_text &&
          s.size == r.size && s.size_auto == r.size_auto && s.verify == r.verify &&
          s.stable == r.stable && s.reader == r.reader && s.dats == r.dats &&
          s.report == r.report && s.json == r.json && s.quiet == r.quiet &&
          s.dat_folder == r.dat_folder && s.force == r.force && s.backup == r.backup);
    return 0;
}
