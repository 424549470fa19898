/*
 * Turns the arguments after the program name into a ParseResult: a request to run, a text to show,
 * or a refusal with its message. One table row per sub-command holds its name, file argument and a
 * set of bits. add_options registers options by those bits, and parse_command_line tests the same
 * bits before it reads an option back, so the two must change together. The command is looked up
 * first, then Qt's parser splits the rest, and file counts, burn type and size are checked last.
 * Nothing is printed here and no file is opened.
 */
#include "cli/command_line.h"

#include "cli/exit_codes.h"
#include "operations/setting_tables.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

// What a sub-command takes besides the common options.
enum Takes : unsigned {
    // One bit each, so a row can join them with |: update takes kReader | kYes, which is 16 + 1024
    // = 1040.
    kRomSize = 1u << 0,
    kSaveSize = 1u << 1,
    kVerify = 1u << 2,
    kBurn = 1u << 3,
    kReader = 1u << 4,
    kDat = 1u << 5,
    kTwice = 1u << 6,
    kForce = 1u << 7,    // writes OUT, which may exist
    kBackup = 1u << 8,   // writes into the save memory
    kOversize = 1u << 9, // writes IN, which may not fit the save memory
    kYes = 1u << 10,     // asks before it changes what cannot be undone
    kOutDir = 1u << 11,  // OUT, or a folder to name it in
};

// The strings are literals and the bits a plain number, so the whole table can be constexpr.
struct CommandSpec {
    Command id;
    const char *name;
    const char *file;    // the file argument's name, or nullptr
    const char *summary; // one line for the overview
    unsigned takes;
};

// Rows are found by name and carry their own id, so their order matters only for the printed list.
// A new command needs a row here, and a new option needs a bit, its registration in add_options
// and its reading in parse_command_line.
constexpr CommandSpec kCommands[] = {
    {Command::Readers, "readers", nullptr,
     "List reader drives: letter, mount point, label, identification.", 0},
    {Command::Info, "info", nullptr, "Show the cartridge's flash chip and game header.", kReader},
    {Command::Dump, "dump", "OUT", "Dump the cartridge ROM to OUT (or into --out-dir DIR).",
     kRomSize | kReader | kDat | kTwice | kForce | kOutDir},
    {Command::ReadSave, "read-save", "OUT", "Read the cartridge's save memory (SRAM) to OUT.",
     kSaveSize | kReader | kForce},
    {Command::WriteSave, "write-save", "IN", "Write the save file IN into the cartridge.",
     kVerify | kReader | kBackup | kOversize},
    {Command::Flash, "flash", "IN", "Erase a flash cartridge and program the ROM image IN.",
     kBurn | kVerify | kReader | kYes},
    {Command::Verify, "verify", "IN", "Compare the ROM image IN with the cartridge (read-only).",
     kReader},
    {Command::Update, "update", nullptr, "Update the reader's firmware.", kReader | kYes},
    {Command::Check, "check", "FILE", "Check a ROM image file (no reader needed).", kDat},
};

// Matches the exact name, case included, so "Dump" is unknown. The pointer leads into the constant
// table and stays valid for the whole run.
const CommandSpec *find_command(const QString &name)
{
    for (const CommandSpec &c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// "4 Mb" -> "4M", "64 Kbit" -> "64K": the form typed on a command line.
QString size_word(const QString &text)
{
    QString word = text.toUpper().remove(QLatin1Char(' '));
    // At most one unit is cut off, and a text without one passes unchanged. Table labels and typed
    // sizes both go through here, which makes "4 Mb", "4mbit" and "4M" equal.
    for (const char *unit : {"BIT", "B"})
        if (word.endsWith(QLatin1String(unit)))
            return word.left(word.size() - int(qstrlen(unit)));
    return word;
}

// Finds the row whose label has the same short form as the text. Only one output is set: *bytes on
// a match, *allowed on a failure, where the labels "4 Mb" and "8 Mb" would give "4M, 8M or auto".
template <typename Table>
bool size_from_table(const Table &table, const QString &text, int32_t *bytes, QString *allowed)
{
    // Collected along the way for the message; after a full pass without a match it holds each
    // label of the table.
    QStringList words;
    for (const SettingChoice &row : table) {
        words << size_word(QLatin1String(row.label));
        if (size_word(text) == words.last()) {
            *bytes = row.value;
            return true;
        }
    }
    *allowed = words.join(QStringLiteral(", ")) + QStringLiteral(" or auto");
    return false;
}

QString overview()
{
    QString text = QStringLiteral("Usage: deroruv-cli COMMAND [options] [FILE]\n\n"
                                  "Drives the cartridge reader from a shell: the same operations "
                                  "as the window, without one.\n\nCommands:\n");
    for (const CommandSpec &c : kCommands) {
        // The file's name is joined to the command before padding, so that the summaries line up
        // whatever the command takes.
        const QString call =
            QLatin1String(c.name) + (c.file ? QLatin1Char(' ') + QLatin1String(c.file) : QString());
        // The width of -18 aligns to the left: "write-save IN" has 13 characters and gets 5
        // spaces. A call longer than 18 would not be cut but would push its summary to the right.
        text += QStringLiteral("  %1%2\n").arg(call, -18).arg(QLatin1String(c.summary));
    }
    text += QStringLiteral(
        "\nCommon options: --reader X:|MOUNTPOINT, --report FILE, --json, --quiet, --verbose.\n"
        "Run 'deroruv-cli COMMAND --help' for a command's options, 'deroruv-cli --version'\n"
        "for the versions.\n\n");
    return text + QLatin1String(kExitCodeHelp);
}

// Registers just the options the command takes, so the parser itself refuses the others as unknown
// and the help lists only what applies.
void add_options(QCommandLineParser &parser, unsigned takes)
{
    // kRomSize and kSaveSize both register "size", with different help. A command may have only
    // one of the two bits, as the parser does not accept a name twice.
    if (takes & kRomSize)
        parser.addOption({QStringLiteral("size"),
                          QStringLiteral("ROM size in megabits: 4M, 8M, 16M, 32M, 64M, 128M, or "
                                         "auto (from the cartridge's header; the default)."),
                          QStringLiteral("SIZE")});
    if (takes & kSaveSize)
        parser.addOption({QStringLiteral("size"),
                          QStringLiteral("Save memory size in bits: 64K, 256K, 1M, 2M, 4M, or "
                                         "auto (from the cartridge's header; the default)."),
                          QStringLiteral("SIZE")});
    if (takes & kTwice)
        parser.addOption({QStringLiteral("read-twice"),
                          QStringLiteral("Read every block twice; a block that reads differently "
                                         "is read three times more and each byte keeps the "
                                         "value read most often.")});
    if (takes & kBurn)
        parser.addOption({QStringLiteral("burn"),
                          QStringLiteral("Burn type: stable (the default) or fast."),
                          QStringLiteral("TYPE")});
    if (takes & kVerify)
        parser.addOption({QStringLiteral("verify"),
                          QStringLiteral("Read the data back and compare after writing.")});
    if (takes & kReader)
        parser.addOption(
            {QStringLiteral("reader"),
             QStringLiteral("The reader to use, by drive letter (E:) or mount point; needed when "
                            "several readers are attached."),
             QStringLiteral("X:|MOUNTPOINT")});
    if (takes & kDat) {
        parser.addOption({QStringLiteral("dat"),
                          QStringLiteral("One more DAT file to look the image up in, besides "
                                         "those of the DAT folder (repeatable)."),
                          QStringLiteral("FILE")});
        parser.addOption({QStringLiteral("no-dat-folder"),
                          QStringLiteral("Do not load the DATs of the DAT folder (the one the "
                                         "window loads).")});
    }
    // kForce and kOversize share the name "force" in the same way, so no row may combine them
    // either.
    if (takes & kForce)
        parser.addOption({QStringLiteral("force"), QStringLiteral("Overwrite OUT if it exists.")});
    if (takes & kOversize)
        parser.addOption({QStringLiteral("force"),
                          QStringLiteral("Write IN even when it is larger than the cartridge's "
                                         "save memory (it then overwrites the start again).")});
    if (takes & kYes)
        parser.addOption({QStringLiteral("yes"),
                          QStringLiteral("Go on without asking first (needed without a terminal to "
                                         "ask on).")});
    if (takes & kOutDir)
        parser.addOption({QStringLiteral("out-dir"),
                          QStringLiteral("Dump into the folder DIR (made when missing), named "
                                         "after the image's DAT entry, else its header; an "
                                         "existing file is never replaced. In place of OUT."),
                          QStringLiteral("DIR")});
    if (takes & kBackup)
        parser.addOption({QStringLiteral("no-backup"),
                          QStringLiteral("Do not copy the save memory into the data folder's "
                                         "save-backups before writing.")});
    // From here on the options belong to every command and have no bit, so parse_command_line
    // reads them without a test.
    parser.addOption({QStringLiteral("report"),
                      QStringLiteral("Also write a plain-text report of the run to FILE."),
                      QStringLiteral("FILE")});
    parser.addOption(
        {QStringLiteral("json"), QStringLiteral("Print one JSON object describing the run.")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("No progress on stderr.")});
    parser.addOption({QStringLiteral("verbose"),
                      QStringLiteral("Also name every drive the reader search looks at, on "
                                     "stderr.")});
    parser.addHelpOption();
}

// Whether --json is among the options, looked for before anything else so
// that a refused command line still answers in JSON.
bool asks_for_json(const QStringList &arguments)
{
    // A plain search through the words, without knowing which of them are values of other options.
    // Its answer serves the refusals and is replaced by the parser's once parsing has succeeded.
    for (const QString &a : arguments) {
        // After "--" the words are file names, so a "--json" there is no option.
        if (a == QLatin1String("--"))
            return false;
        // The single dash counts too, because the parser is set to read "-json" as the long
        // option.
        if (a == QLatin1String("--json") || a == QLatin1String("-json"))
            return true;
    }
    return false;
}

} // namespace

// Works through the line from the general to the particular and returns at the first thing that
// settles the outcome. The result starts as Error and becomes Run only at the very end, when each
// check has passed.
ParseResult parse_command_line(const QStringList &arguments)
{
    ParseResult result;
    if (arguments.isEmpty()) {
        result.kind = ParseResult::Usage;
        result.text = overview();
        return result;
    }
    // These words count only in first place; after a command, --help is handled by the parser and
    // shows that command's help.
    if (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h") ||
        arguments.first() == QLatin1String("help")) {
        result.kind = ParseResult::Help;
        result.text = overview();
        return result;
    }
    if (arguments.first() == QLatin1String("--version")) {
        result.kind = ParseResult::Version;
        return result;
    }
    // The command has to be the first argument: with "--quiet dump", "--quiet" is looked up as the
    // command and refused.
    const CommandSpec *entry = find_command(arguments.first());
    // From here on, a refusal keeps the command and --json.
    result.request.json = asks_for_json(arguments);
    // Captures result by reference and returns a copy of it, so a refusal carries whatever the
    // request holds by then, including the command and --json.
    const auto error = [&result](const QString &message) {
        result.kind = ParseResult::Error;
        result.text = message;
        return result;
    };
    if (!entry)
        return error(QStringLiteral("Unknown command '%1'.").arg(arguments.first()));
    // Set before parsing, so that a refused option can still be reported together with its
    // command.
    result.request.command = QLatin1String(entry->name);

    QCommandLineParser parser;
    // Without this mode "-quiet" would be read as the letters q, u, i, e and t, each an option of
    // its own.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QLatin1String(entry->summary));
    // The command is itself the first word the parser sees, so it is declared as a positional
    // argument, and mid(1) skips it when the files are collected. These declarations only feed the
    // help text; the parser does not check how many arguments came.
    parser.addPositionalArgument(QLatin1String(entry->name), QString());
    if (entry->file)
        parser.addPositionalArgument(QLatin1String(entry->file), QString());
    // Has to come before parse(), which knows only the options registered by then.
    add_options(parser, entry->takes);
    // The parser takes the program name first.
    if (!parser.parse(QStringList{QStringLiteral("deroruv-cli")} + arguments))
        return error(parser.errorText());
    // parse() only records --help and neither prints nor exits, unlike process(), so the text can
    // be returned to the caller. The test stands before the file count, so "flash --help" works
    // without a file.
    if (parser.isSet(QStringLiteral("help"))) {
        result.kind = ParseResult::Help;
        // The parser's own usage line names the executable's path and lists
        // the command as an argument: say it the way it is typed instead.
        QString help = parser.helpText();
        // Drops the first line, which is the parser's usage line.
        help = help.mid(help.indexOf(QLatin1Char('\n')) + 1);
        // The list of arguments is the last section of the parser's help, so cutting there keeps
        // the description and the options.
        help.truncate(help.indexOf(QLatin1String("\nArguments:")));
        const QString file =
            entry->file ? QLatin1Char(' ') + QLatin1String(entry->file) : QString();
        result.text = QStringLiteral("Usage: deroruv-cli %1 [options]%2\n")
                          .arg(QLatin1String(entry->name), file) +
                      help + QLatin1Char('\n') + QLatin1String(kExitCodeHelp);
        return result;
    }

    // A reference, so everything stored through r is also in the result that a later refusal
    // returns.
    CommandOptions &r = result.request;
    r.id = entry->id;
    // Files as the system writes them: console lines and reports name them.
    for (const QString &file : parser.positionalArguments().mid(1))
        r.files << QDir::toNativeSeparators(file);
    // Stays empty for the commands without this option, which lets the checks below test out_dir
    // alone.
    if (entry->takes & kOutDir)
        r.out_dir = QDir::toNativeSeparators(parser.value(QStringLiteral("out-dir")));
    // "flash" wants 1 file, "readers" wants 0, and "dump" wants 1 without --out-dir and 0 with it.
    const int wanted = entry->file && r.out_dir.isEmpty() ? 1 : 0;
    // Tested before the count: --out-dir has already made wanted 0, so "dump a.ws --out-dir d"
    // would otherwise be told that dump takes no file argument.
    if (!r.out_dir.isEmpty() && !r.files.isEmpty())
        return error(QStringLiteral("%1 takes OUT or --out-dir, not both.").arg(r.command));
    if (r.files.size() != wanted)
        return error(wanted ? QStringLiteral("%1 needs one %2 argument.")
                                  .arg(r.command, QLatin1String(entry->file))
                            : QStringLiteral("%1 takes no file argument.").arg(r.command));

    // Replaces the early search's answer with the parser's. They differ for "--report --json",
    // where the parser takes "--json" as the report's file name.
    r.json = parser.isSet(QStringLiteral("json"));
    r.quiet = parser.isSet(QStringLiteral("quiet"));
    r.verbose = parser.isSet(QStringLiteral("verbose"));
    r.report = QDir::toNativeSeparators(parser.value(QStringLiteral("report")));
    // Reading an option that was never registered makes Qt print a warning, hence the test of the
    // bit here and below.
    if (entry->takes & kReader)
        r.reader = parser.value(QStringLiteral("reader"));
    if (entry->takes & kDat) {
        // values() returns each --dat given; value() would return only the last.
        r.dats = parser.values(QStringLiteral("dat"));
        r.dat_folder = !parser.isSet(QStringLiteral("no-dat-folder"));
    }
    // Both meanings of --force end in the same field; the command tells which one applies.
    if (entry->takes & (kForce | kOversize))
        r.force = parser.isSet(QStringLiteral("force"));
    // The option is worded as a refusal and the field as a wish, so a set option means false.
    // Commands without the option keep the default of true.
    if (entry->takes & kBackup)
        r.backup = !parser.isSet(QStringLiteral("no-backup"));
    if (entry->takes & kVerify)
        r.verify = parser.isSet(QStringLiteral("verify"));
    if (entry->takes & kYes)
        r.yes = parser.isSet(QStringLiteral("yes"));
    if (entry->takes & kTwice)
        r.read_twice = parser.isSet(QStringLiteral("read-twice"));
    if (entry->takes & kBurn) {
        // Compared in lower case, so "Fast" is accepted, while the message below repeats the word
        // as it was typed.
        const QString burn = parser.value(QStringLiteral("burn")).toLower();
        if (!burn.isEmpty() && burn != QLatin1String("stable") && burn != QLatin1String("fast"))
            return error(QStringLiteral("Burn type not allowed: %1 (choose stable or fast).")
                             .arg(parser.value(QStringLiteral("burn"))));
        // A missing --burn leaves the text empty, which passes the check above and counts as
        // stable.
        r.stable = burn != QLatin1String("fast");
    }
    if (entry->takes & (kRomSize | kSaveSize)) {
        r.size_text = parser.value(QStringLiteral("size"));
        // A missing --size means the same as "auto". In both cases size stays 0, so a caller has
        // to look at size_auto before it uses size.
        r.size_auto = r.size_text.isEmpty() || r.size_text.toLower() == QLatin1String("auto");
        QString allowed;
        // With auto the tables are not searched at all. Otherwise the command's bit picks the
        // table, as ROM and save memory sizes have separate ones.
        const bool known =
            r.size_auto || ((entry->takes & kRomSize)
                                ? size_from_table(kRomSizes, r.size_text, &r.size, &allowed)
                                : size_from_table(kSramSizes, r.size_text, &r.size, &allowed));
        if (!known)
            return error(
                QStringLiteral("Size not allowed: %1 (choose %2).").arg(r.size_text, allowed));
    }
    // Set last, so a request is marked to run only when its files, burn type and size have been
    // accepted.
    result.kind = ParseResult::Run;
    return result;
}
