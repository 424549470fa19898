/*
 * Carries out the sub-commands: run_command picks a function by the request's id, and that
 * function tests its options and files, attaches a reader where one is needed, fills an
 * OperationRequest and passes it through run_operation. The Outcome that comes back is turned into
 * an Ending by ending_of, and for the most part into JSON facts and notes by report_outcome.
 * CommandRun is the shared state: options are read from it, facts and lines gather in it. The
 * order matters: what can be refused without a reader is refused first, as Usage, and
 * attach_reader must succeed before run_operation, because it settles which reader the runner is
 * given.
 */
#include "cli/commands.h"

#include "checks/rom_header.h"
#include "cli/command_run.h"
#include "cli/image_check.h"
#include "cli/interrupts.h"
#include "cli/run_follower.h"
#include "cli/terminal_input.h"
#include "operations/DatLibrary.h"
#include "operations/cartridge_identity.h"
#include "operations/cartridge_state.h"
#include "operations/dump_names.h"
#include "operations/image_limits.h"
#include "operations/judgement.h"
#include "operations/setting_tables.h"
#include "operations/size_words.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <climits>

namespace {

// Runs `operation` on the chosen reader, with the window's lines, progress
// and result line; `ask`: its questions are asked on the terminal.
Outcome run_operation(CommandRun &s, Interrupts &interrupts, Operation operation,
                      const OperationRequest &request = OperationRequest(), bool ask = false)
{
    // The setup names the chosen reader only once attach_reader has succeeded, so callers attach
    // first.
    OperationRunner runner(s.reader_setup());
    RunFollower follower(s, interrupts, runner);
    // flash and update pass the opposite of --yes as `ask`; the other operations leave it false.
    if (ask)
        follower.ask_on_terminal();
    return follower.run(operation, request);
}

// flash and update ask before they change what cannot be undone: on a
// terminal, or not at all with --yes; without either they are refused
// before any reader is reached.
bool may_ask_or_go_on(CommandRun &s, const QString &what)
{
    // True is not yet consent: on a terminal the question itself comes later, during the run,
    // because the callers hand run_operation an `ask` that is true without --yes.
    if (s.request().yes || input_is_terminal())
        return true;
    s.note(QStringLiteral("%1, and there is no terminal to ask on first: give --yes to go on "
                          "without being asked.")
               .arg(what));
    // Both callers turn this into Ending::Usage, exit code 2.
    return false;
}

// An input file must exist and be a file; its size as the workers take it
// (files past 2 GB capped so that the worker refuses them).
bool input_file(CommandRun &s, const QString &path, int32_t *size)
{
    // The size is capped before it is narrowed to 32 bits: a file of 3,221,225,472 bytes gives
    // 2,147,483,647, where a bare cast would give a negative number.
    const QFileInfo info(path);
    // A folder passes exists() but not isFile(), so it is refused here too.
    if (!info.exists() || !info.isFile()) {
        s.note(QStringLiteral("No such file: %1").arg(path));
        // `*size` is left as it was; callers must give up on false and not use it.
        return false;
    }
    *size = static_cast<int32_t>(qMin<qint64>(info.size(), INT_MAX));
    return true;
}

// An existing OUT is overwritten only when asked, as the window asks first.
bool output_free(CommandRun &s, const QString &path)
{
    // A folder of that name counts as existing too. With --force the path is not looked at here.
    if (s.request().force || !QFileInfo::exists(path))
        return true;
    s.note(QStringLiteral("%1 exists: give --force to overwrite it.").arg(path));
    return false;
}

// The digests of a file for the JSON object; empty when it cannot be read.
QJsonObject file_hashes(const QString &path, bool rom)
{
    // `rom` is handed on to scan_file: run_writing sets it for a flash image and clears it for a
    // save.
    checks::ScanResult scan;
    return scan_file(path, rom, &scan) ? digests_json(scan.whole) : QJsonObject();
}

// Two lowercase digits a byte, in order and without separators: the bytes 0x0A 0xFF give "0aff".
QString hex(const uint8_t *bytes, int count)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), count).toHex());
}

// The facts of an Info report for the JSON object.
void report_facts(CommandRun &s, const CartridgeIdentity &report)
{
    const FlashInfo &f = report.flash;
    const GameInfo &g = report.game;
    // The "header" object below is decoded from the same bytes that go out raw as "footer", so a
    // script can compare the two.
    const checks::RomHeader h = checks::decode_footer(report.footer);
    s.facts().insert(QStringLiteral("flash"),
                     QJsonObject{{QStringLiteral("answered"), report.flash_answered},
                                 {QStringLiteral("size"), f.size},
                                 {QStringLiteral("speed"), f.speed},
                                 {QStringLiteral("manufacturer"), f.manufacturer},
                                 {QStringLiteral("device"), f.device}});
    // save_type is used as an index into kRamTypes, so its values and the order of that table must
    // stay in step.
    s.facts().insert(
        QStringLiteral("game"),
        QJsonObject{{QStringLiteral("rom_size"), g.rom_size},
                    {QStringLiteral("save_size"), g.save_size},
                    {QStringLiteral("save_type"),
                     QString::fromLatin1(kRamTypes[size_t(g.save_type)].label)},
                    {QStringLiteral("footer"), hex(report.footer, int(sizeof report.footer))}});
    // Codes are given as stored, with a separate word on whether they are known: a decoded
    // rom_size of 0 means that rom_size_code stands for no known size. mapper_code may be null;
    // "mapper_chip" is then an empty string and "rtc" false, while "mapper" still carries the
    // number.
    s.facts().insert(QStringLiteral("header"),
                     QJsonObject{{QStringLiteral("publisher"), h.publisher},
                                 {QStringLiteral("colour"), h.colour},
                                 {QStringLiteral("game_number"), h.game_number},
                                 {QStringLiteral("version"), h.version},
                                 {QStringLiteral("rom_size_code"), h.rom_size_code},
                                 {QStringLiteral("save_code"), h.save_code},
                                 {QStringLiteral("flags"), h.flags},
                                 {QStringLiteral("vertical"), h.vertical},
                                 {QStringLiteral("mapper"), h.mapper},
                                 {QStringLiteral("stored_checksum"), h.stored_checksum},
                                 {QStringLiteral("far_jump"), h.far_jump},
                                 {QStringLiteral("start_segment"), h.start_segment},
                                 {QStringLiteral("start_offset"), h.start_offset},
                                 {QStringLiteral("maintenance"), h.maintenance},
                                 {QStringLiteral("skips_splash"), h.skips_splash},
                                 {QStringLiteral("start_refused"), h.start_refused},
                                 {QStringLiteral("eeprom_writable"), h.eeprom_writable},
                                 {QStringLiteral("rom_size_known"), h.rom_size != 0},
                                 {QStringLiteral("save_code_known"), h.save_code_known},
                                 {QStringLiteral("rom_bus_width"), h.rom_bus_width},
                                 {QStringLiteral("rom_wait_states"), h.rom_wait_states},
                                 {QStringLiteral("mapper_chip"),
                                  QLatin1String(h.mapper_code ? h.mapper_code->chip : "")},
                                 {QStringLiteral("rtc"), h.mapper_code && h.mapper_code->rtc}});
}

// Lists what the search finds without attaching to any of it, so several readers, or one in use,
// are no error here. A search that fails ends as Failure (exit code 1); one that works but finds
// nothing ends as NoReader (3).
Ending readers(CommandRun &s, Interrupts &)
{
    std::vector<AttachedReader> attached;
    QStringList message;
    // On failure the lines in `message` say why, and the JSON object gets no "readers" at all,
    // unlike the empty list of a search that found none.
    if (!list_readers(s.reader_setup(), &attached, &message)) {
        for (const QString &line : message)
            s.note(line);
        return Ending::Failure;
    }
    QJsonArray list;
    for (const AttachedReader &d : attached) {
        const QString letter = QStringLiteral("%1:").arg(QLatin1Char(d.letter));
        const QString mount = QString::fromStdString(d.mount_point);
        const QString label = QString::fromStdString(d.label);
        const QString lock_problem = QString::fromStdString(d.lock_problem);
        // `id` is for the console line alone and may be replaced by a remark; the JSON object
        // below takes the identification as the search gave it.
        QString id = QString::fromStdString(d.identification);
        // A reader in use is worded as such even if it has a lock problem as well; the JSON object
        // then carries both.
        if (d.in_use)
            id = QStringLiteral("(in use by another program)");
        else if (!lock_problem.isEmpty())
            id = QStringLiteral("(cannot be locked: %1)").arg(lock_problem);
        // The four texts go in with a single arg() call, so a label that itself contains "%4" is
        // not taken for a placeholder, as it would be with chained calls.
        s.say(QStringLiteral("%1  %2  %3  %4").arg(letter, mount, label, id));
        QJsonObject reader{
            {QStringLiteral("letter"), letter},
            {QStringLiteral("mount_point"), mount},
            {QStringLiteral("label"), label},
            {QStringLiteral("identification"), QString::fromStdString(d.identification)},
            {QStringLiteral("in_use"), d.in_use},
            {QStringLiteral("cartridge_ready"), d.cartridge_ready()}};
        // The key is present only when there is a problem, so scripts test for the key.
        if (!lock_problem.isEmpty())
            reader.insert(QStringLiteral("lock_problem"), lock_problem);
        list.append(reader);
    }
    // Inserted before the test for emptiness, so that a run without readers still reports
    // "readers" as an empty list.
    s.facts().insert(QStringLiteral("readers"), list);
    if (list.isEmpty()) {
        s.note(QStringLiteral("No reader found."));
        for (const QString &line : no_reader_hint())
            s.note(line);
        return Ending::NoReader;
    }
    return Ending::Success;
}

// Changes nothing and takes no file, so there is nothing to refuse before the reader is attached.
Ending info(CommandRun &s, Interrupts &interrupts)
{
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    const Outcome outcome = run_operation(s, interrupts, Operation::Info);
    // `cartridge` is dereferenced in the call, so it is tested as well as the success.
    if (outcome.succeeded() && outcome.cartridge)
        report_facts(s, *outcome.cartridge);
    return ending_of(outcome);
}

// A check report as the JSON object carries it.
QJsonObject report_object(const checks::Report &report)
{
    // report_json gives text; parsing it back lets the report nest as an object instead of
    // appearing as one quoted string. Text that does not parse would give an empty object.
    return QJsonDocument::fromJson(QByteArray::fromStdString(checks::report_json(report))).object();
}

// Runs an operation that reads the cartridge into the request's file; its
// check report (hashes, header, DAT verdict) goes into the JSON object.
Outcome run_reading(CommandRun &s, Interrupts &interrupts, Operation operation,
                    const OperationRequest &request)
{
    // Set before the run, so that a failed run names its file too. For dump --out-dir this is the
    // provisional name, replaced later if the file is renamed.
    s.facts().insert(QStringLiteral("file"), request.file);
    const Outcome outcome = run_operation(s, interrupts, operation, request);
    report_outcome(s, outcome);
    // The image itself is good here; report_outcome has already put the same names in the JSON
    // object as "not_written".
    if (!outcome.not_written.isEmpty())
        s.note(QStringLiteral("%1 is complete and kept; not written beside it: %2.")
                   .arg(request.file, outcome.not_written.join(QStringLiteral(", "))));
    // The hashes are inside "check" already; they are repeated at the top level, where run_writing
    // also puts the hashes of its file, so scripts find them in one place.
    if (outcome.succeeded() && outcome.checks) {
        const QJsonObject report = report_object(outcome.checks->report);
        s.facts().insert(QStringLiteral("check"), report);
        s.facts().insert(QStringLiteral("hashes"), report.value(QStringLiteral("hashes")));
    }
    return outcome;
}

// Runs an operation that writes the request's file into the cartridge.
Outcome run_writing(CommandRun &s, Interrupts &interrupts, Operation operation,
                    const OperationRequest &request, bool ask = false)
{
    s.facts().insert(QStringLiteral("file"), request.file);
    s.facts().insert(QStringLiteral("verify"), request.verify);
    // Hashed before the operation starts, so the digests are there even if the run fails halfway.
    // A file that cannot be read gives an empty object and does not stop the run from here.
    s.facts().insert(QStringLiteral("hashes"),
                     file_hashes(request.file, operation == Operation::Flash));
    const Outcome outcome = run_operation(s, interrupts, operation, request, ask);
    report_outcome(s, outcome);
    return outcome;
}

// dump --out-dir: a name of the folder's own until the dump is checked.
QString provisional_name(CommandRun &s, const QString &folder)
{
    // mkpath also succeeds for a folder that is already there. The empty name returned on failure
    // is the error sign: dump ends as Usage on it.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        s.note(QStringLiteral("Can not make the folder %1.").arg(folder));
        return QString();
    }
    // Local time down to the second: a dump begun at 14:07:09 gets a name ending in "-140709.ws",
    // before free_name has its say.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return DumpNames::free_name(folder, QStringLiteral("dump-%1.ws").arg(stamp), 0);
}

// dump --out-dir: the dump, once its checks are done, renamed after its DAT
// entry or its header, never onto a file that exists.
void name_for_collectors(CommandRun &s, const Outcome &outcome, const QString &file)
{
    // Only an image that was checked and is listed among the files of the outcome is renamed;
    // otherwise the facts from run_reading stand as they are.
    if (!outcome.checks || !outcome.files.contains(file))
        return;
    // A copy, since `outcome` is const; the report in this copy is what goes into the JSON object
    // after the rename.
    CheckFindings found = *outcome.checks;
    const QString name = DumpNames::for_image(found.report.scan, found.report.verdict);
    // No name could be made from the scan and verdict: the dump keeps its provisional name.
    if (name.isEmpty())
        return;
    QString renamed;
    for (const QString &line : DumpNames::rename(file, found, name, &renamed))
        s.say(line);
    // Still empty means that the file was not renamed, so "file" must keep the provisional name;
    // the lines of the attempt have been said either way.
    if (renamed.isEmpty())
        return;
    // insert() replaces the value under an existing key, which is why this function must run after
    // run_reading.
    s.facts().insert(QStringLiteral("file"), renamed);
    s.facts().insert(QStringLiteral("check"), report_object(found.report));
}

// The output and the DATs are settled before the reader is reached, so a long dump is not started
// only to fail on them.
Ending dump(CommandRun &s, Interrupts &interrupts)
{
    // Must live until the run has ended: request.checks.dats points to its set.
    DatLibrary dats;
    const QString out_dir = s.request().out_dir;
    // files.first() needs a list that is not empty; the test of out_dir comes first so that it is
    // not called with --out-dir.
    if ((out_dir.isEmpty() && !output_free(s, s.request().files.first())) || !load_dats(s, &dats))
        return Ending::Usage;
    OperationRequest request;
    // With --out-dir this creates the folder already, so it remains even if no reader is found
    // afterwards.
    request.file = out_dir.isEmpty() ? s.request().files.first() : provisional_name(s, out_dir);
    if (request.file.isEmpty())
        return Ending::Usage;
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    request.rom_size = s.request().size;
    request.size_from_header = s.request().size_auto;
    request.checks.dats = &dats.set();
    request.checks.dat_folder = QDir::toNativeSeparators(dats.folder());
    request.checks.read_rom_twice = s.request().read_twice;
    request.checks.size_option_words = true;
    const Outcome outcome = run_reading(s, interrupts, Operation::Dump, request);
    // The ending comes from the outcome alone: a dump that could not be renamed does not end as a
    // failure for that.
    if (!out_dir.isEmpty())
        name_for_collectors(s, outcome, request.file);
    return ending_of(outcome);
}

// Same order as dump: the output file is tested first, and without --force an existing one ends
// the run as Usage before a reader is attached.
Ending read_save(CommandRun &s, Interrupts &interrupts)
{
    if (!output_free(s, s.request().files.first()))
        return Ending::Usage;
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    OperationRequest request;
    request.file = s.request().files.first();
    request.ram_size = s.request().size;
    request.size_from_header = s.request().size_auto;
    request.ram_type = kSaveSram;
    return ending_of(run_reading(s, interrupts, Operation::ReadSave, request));
}

// Unlike flash and update it asks nothing and needs no --yes; the size limit, lifted by --force,
// is what holds a write back.
Ending write_save(CommandRun &s, Interrupts &interrupts)
{
    OperationRequest request;
    request.file = s.request().files.first();
    request.verify = s.request().verify;
    // Into the data folder's save-backups, as the window does by default.
    request.backup = s.request().backup;
    // The header's save size limits the file, or without one the size the
    // cartridge answers to; --force writes past it as the window's question
    // does.
    request.allow_oversize = s.request().force;
    // Also fills request.file_size, which the request needs before it is run.
    if (!input_file(s, request.file, &request.file_size))
        return Ending::Usage;
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    const Outcome outcome = run_writing(s, interrupts, Operation::WriteSave, request);
    // The cartridge refuses a save write for its size alone.
    if (outcome.reason == Reason::Cartridge)
        s.note(QStringLiteral("Give --force to write %1 all the same.").arg(request.file));
    return ending_of(outcome);
}

Ending flash(CommandRun &s, Interrupts &interrupts)
{
    OperationRequest request;
    request.file = s.request().files.first();
    request.verify = s.request().verify;
    request.stable = s.request().stable;
    // The file is tested first, so a mistyped name is told before the missing terminal. From a
    // script without --yes, a good file still ends here with exit code 2.
    if (!input_file(s, request.file, &request.file_size) ||
        !may_ask_or_go_on(s, QStringLiteral("flash erases the whole flash chip")))
        return Ending::Usage;
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    // Entry 0 of kBurnTypes is the stable burn and entry 1 the other, so that order must not
    // change. Lowercase, as the JSON word.
    s.facts().insert(QStringLiteral("burn"),
                     QString::fromLatin1(kBurnTypes[request.stable ? 0 : 1].label).toLower());
    // `ask` is the opposite of --yes: may_ask_or_go_on has made sure that without --yes there is a
    // terminal to ask on.
    const Outcome outcome = run_writing(s, interrupts, Operation::Flash, request, !s.request().yes);
    s.facts().insert(QStringLiteral("blank_blocks_skipped"), outcome.blank_blocks_skipped);
    return ending_of(outcome);
}

// Compares the whole 64 KB blocks of IN with the banks a flash of it would
// have programmed, with the flash worker's own verify pass.
Ending verify(CommandRun &s, Interrupts &interrupts)
{
    OperationRequest request;
    request.file = s.request().files.first();
    // With `program` off the flash operation only compares. This pair of flags is what keeps
    // verify from writing, and why it needs neither a question nor --yes.
    request.program = false;
    request.verify = true;
    if (!input_file(s, request.file, &request.file_size))
        return Ending::Usage;
    // Used only in the closing "%4 of %5 blocks" line, after the size has passed the test below: a
    // file of 1,048,576 bytes makes 16 blocks of 65,536.
    const int blocks = int(rom_image_blocks(request.file_size));
    // A file of 100,000 bytes is refused, being more than one block and less than two; so is an
    // empty one.
    if (!whole_block_rom_image(request.file_size)) {
        s.note(QStringLiteral("%1 must hold 1 to 256 whole blocks of 64 KB.").arg(request.file));
        return Ending::Usage;
    }
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    // run_writing is not used here, since nothing is written, so the file has to be put among the
    // facts by hand.
    s.facts().insert(QStringLiteral("file"), request.file);
    const Outcome outcome = run_operation(s, interrupts, Operation::Flash, request);
    report_outcome(s, outcome);
    s.facts().insert(QStringLiteral("differing_blocks"), outcome.differing_blocks);
    // A byte offset, also said below in decimal and in hex when the verify fails: 65536 reads
    // "offset 65536 (0x10000)".
    s.facts().insert(QStringLiteral("first_difference"), qint64(outcome.first_difference));
    // A match is said by the run's own verify line.
    if (outcome.reason == Reason::VerifyFailed)
        s.say(QStringLiteral("The cartridge differs from %1: first difference at offset %2 "
                             "(0x%3), %4 of %5 blocks differ.")
                  .arg(request.file)
                  .arg(outcome.first_difference)
                  .arg(outcome.first_difference, 0, 16)
                  .arg(outcome.differing_blocks)
                  .arg(blocks));
    return ending_of(outcome);
}

// No reader: the image file alone, checked and worded as the window does,
// and judged as a dump of it would be.
Ending check(CommandRun &s, Interrupts &)
{
    // Takes the same way out as a dump: file_check_outcome builds an Outcome from the scan, so
    // that report_outcome and ending_of judge a file on disk by the rules used for a cartridge,
    // and a doubtful image can end as Suspect here too.
    const QString file = s.request().files.first();
    int32_t size = 0;
    DatLibrary dats;
    if (!input_file(s, file, &size) || !load_dats(s, &dats))
        return Ending::Usage;
    CheckOptions options;
    options.dats = &dats.set();
    options.dat_folder = QDir::toNativeSeparators(dats.folder());
    // The check only tells its findings; no report is written beside the image.
    options.write_report = false;
    for (const QString &line : DumpCheck::check_file(file, options))
        s.say(line);
    // The check's lines said why it refused an empty or oversized file.
    checks::ScanResult scan;
    // check_file hands back lines only, so the file is scanned again for its digests. An empty or
    // oversized file ends as Failure (1), not as Usage (2), and leaves no "file" or "hashes" in
    // the JSON object.
    if (size == 0 || size > kLargestRomImage || !scan_file(file, true, &scan))
        return Ending::Failure;
    s.facts().insert(QStringLiteral("file"), file);
    s.facts().insert(QStringLiteral("hashes"), digests_json(scan.whole));
    const Outcome outcome = file_check_outcome(scan, dats.set(), size);
    report_outcome(s, outcome);
    return ending_of(outcome);
}

Ending update(CommandRun &s, Interrupts &interrupts)
{
    if (!may_ask_or_go_on(s, QStringLiteral("update rewrites the reader's firmware")))
        return Ending::Usage;
    // The one command that attaches for maintenance: it is also the way back for a reader left in
    // its bootloader by an update that did not finish, which the other commands refuse.
    const Ending reached = s.attach_reader(true);
    if (reached != Ending::Success)
        return reached;
    // An empty request: update takes no file and no options beyond --yes.
    const Outcome outcome =
        run_operation(s, interrupts, Operation::Update, OperationRequest(), !s.request().yes);
    report_outcome(s, outcome);
    return ending_of(outcome);
}

} // namespace

Ending run_command(CommandRun &session, Interrupts &interrupts)
{
    // There is no default case, so that a compiler can warn of a Command that has none here; such
    // an id falls through to Usage below.
    switch (session.request().id) {
    case Command::Readers:
        return readers(session, interrupts);
    case Command::Info:
        return info(session, interrupts);
    case Command::Dump:
        return dump(session, interrupts);
    case Command::ReadSave:
        return read_save(session, interrupts);
    case Command::WriteSave:
        return write_save(session, interrupts);
    case Command::Flash:
        return flash(session, interrupts);
    case Command::Verify:
        return verify(session, interrupts);
    case Command::Update:
        return update(session, interrupts);
    case Command::Check:
        return check(session, interrupts);
    }
    return Ending::Usage;
}

void report_outcome(CommandRun &s, const Outcome &outcome)
{
    s.facts().insert(QStringLiteral("size"), qint64(outcome.size));
    // A header size of 0 means none is known, and both keys are then left out rather than given as
    // 0.
    if (outcome.header_size > 0) {
        s.facts().insert(QStringLiteral("header_size"), qint64(outcome.header_size));
        s.facts().insert(QStringLiteral("data_size"), qint64(outcome.data_size));
    }
    // Only more data than the header gives is noted here: a header of 2 MB on a cartridge of 4 MB
    // brings the note, equal sizes do not. "%1" stands twice in the text and one argument fills
    // both.
    if (outcome.succeeded() && outcome.data_size > outcome.header_size && outcome.header_size > 0)
        s.note(QStringLiteral("The cartridge holds %1, more than its header gives (%2): the whole "
                              "%1 was dumped.")
                   .arg(size_words(uint64_t(outcome.data_size)),
                        size_words(uint64_t(outcome.header_size))));
    if (outcome.reason != Reason::None)
        s.facts().insert(QStringLiteral("reason"), QLatin1String(reason_keyword(outcome.reason)));
    // Judged after "reason" is set, because a verdict of NotWritten overwrites that key below: the
    // operation itself succeeded, yet a script must see why the exit code is 1.
    const Judgement judgement = judge(outcome);
    const Doubt doubt = judgement.doubt;
    if (doubt != Doubt::None)
        s.facts().insert(QStringLiteral("doubt"), QLatin1String(doubt_keyword(doubt)));
    // A good image with a file missing beside it ends as a failure.
    if (judgement.verdict == Verdict::NotWritten)
        s.facts().insert(QStringLiteral("reason"),
                         QLatin1String(reason_keyword(Reason::OutputFile)));
    if (!outcome.not_written.isEmpty())
        s.facts().insert(QStringLiteral("not_written"),
                         QJsonArray::fromStringList(outcome.not_written));
    // What a FLASH or Write RAM that did not end well left in the cartridge.
    const CartridgeState::Kind state = CartridgeState::of(outcome);
    // For an unchanged cartridge the "cartridge" key is absent, so its presence alone tells a
    // script that the contents were touched.
    if (state != CartridgeState::Kind::Unchanged) {
        const CartridgeWrites &w = outcome.writes;
        QJsonObject cartridge{
            {QStringLiteral("state"), QLatin1String(CartridgeState::keyword(state))},
            {QStringLiteral("words"), CartridgeState::lines(outcome).join(QLatin1Char(' '))}};
        // A run counts in blocks or in pages, never reported together: a block total above 0
        // selects the block keys, and otherwise the page keys are given.
        if (w.blocks > 0) {
            cartridge.insert(QStringLiteral("blocks"), w.blocks);
            cartridge.insert(QStringLiteral("blocks_done"), w.blocks_done);
        } else {
            cartridge.insert(QStringLiteral("pages"), w.pages);
            cartridge.insert(QStringLiteral("pages_done"), w.pages_done);
        }
        // The number, from 1, of the block or page that was being written when the run stopped:
        // with 5 blocks done and no pages it is 6. The sum relies on the counter of the other kind
        // being 0.
        if (w.writing)
            cartridge.insert(QStringLiteral("partly_written"), w.blocks_done + w.pages_done + 1);
        if (!w.backup.isEmpty())
            cartridge.insert(QStringLiteral("backup"), QDir::toNativeSeparators(w.backup));
        s.facts().insert(QStringLiteral("cartridge"), cartridge);
    }
    // Comes last, so that the advice follows the other notes of this function.
    if (outcome.reason == Reason::NoReader)
        for (const QString &line : no_reader_hint())
            s.note(line);
}
