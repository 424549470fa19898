#include "cli/commands.h"

#include "checks/rom_header.h"
#include "cli/image_check.h"
#include "cli/interrupts.h"
#include "cli/session.h"
#include "cli/worker_runner.h"
#include "maintenance/UpFWThread.h"
#include "operations/DatLibrary.h"
#include "operations/InfoReport.h"
#include "operations/InfoThread.h"
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "operations/cartridge_state.h"
#include "operations/image_limits.h"
#include "operations/setting_tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <climits>

namespace {

QString panel_text(const char *text)
{
    return QCoreApplication::translate("TabWSC", text);
}

// The panel's two start lines: the operation's label, then the file.
void say_start(Session &s, const char *label, const QString &file)
{
    s.say(panel_text(label) + QLatin1Char('\n') + file);
}

// An input file must exist and be a file; its size as the workers take it
// (files past 2 GB capped so that the worker refuses them).
bool input_file(Session &s, const QString &path, int32_t *size)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        s.note(QStringLiteral("No such file: %1").arg(path));
        return false;
    }
    *size = static_cast<int32_t>(qMin<qint64>(info.size(), INT_MAX));
    return true;
}

// An existing OUT is overwritten only when asked, as the window asks first.
bool output_free(Session &s, const QString &path)
{
    if (s.request().force || !QFileInfo::exists(path))
        return true;
    s.note(QStringLiteral("%1 exists: give --force to overwrite it.").arg(path));
    return false;
}

// The digests of a file for the JSON object; empty when it cannot be read.
QJsonObject file_hashes(const QString &path, bool rom)
{
    checks::ScanResult scan;
    return scan_file(path, rom, &scan) ? digests_json(scan.whole) : QJsonObject();
}

QString hex(const uint8_t *bytes, int count)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), count).toHex());
}

// The facts of an Info report for the JSON object.
void report_facts(Session &s, const CartridgeReport &report)
{
    const FlashInfo &f = report.flash;
    const GameInfo &g = report.game;
    const checks::RomHeader h = checks::decode_footer(report.footer);
    s.facts().insert(QStringLiteral("flash"),
                     QJsonObject{{QStringLiteral("answered"), report.flash_answered},
                                 {QStringLiteral("size"), f.size},
                                 {QStringLiteral("speed"), f.speed},
                                 {QStringLiteral("manufacturer"), f.manufacturer},
                                 {QStringLiteral("device"), f.device}});
    s.facts().insert(
        QStringLiteral("game"),
        QJsonObject{{QStringLiteral("rom_size"), g.rom_size},
                    {QStringLiteral("save_size"), g.save_size},
                    {QStringLiteral("save_type"),
                     QString::fromLatin1(kRamTypes[size_t(g.save_type)].label)},
                    {QStringLiteral("footer"), hex(report.footer, int(sizeof report.footer))}});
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
                                 {QStringLiteral("stored_checksum"), h.stored_checksum}});
}

Ending readers(Session &s, Interrupts &)
{
    std::vector<AttachedReader> attached;
    QStringList message;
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
        QString id = QString::fromStdString(d.identification);
        if (d.in_use)
            id = QStringLiteral("(in use by another program)");
        else if (!lock_problem.isEmpty())
            id = QStringLiteral("(cannot be locked: %1)").arg(lock_problem);
        s.say(QStringLiteral("%1  %2  %3  %4").arg(letter, mount, label, id));
        QJsonObject reader{
            {QStringLiteral("letter"), letter},
            {QStringLiteral("mount_point"), mount},
            {QStringLiteral("label"), label},
            {QStringLiteral("identification"), QString::fromStdString(d.identification)},
            {QStringLiteral("in_use"), d.in_use},
            {QStringLiteral("cartridge_ready"), d.cartridge_ready()}};
        if (!lock_problem.isEmpty())
            reader.insert(QStringLiteral("lock_problem"), lock_problem);
        list.append(reader);
    }
    s.facts().insert(QStringLiteral("readers"), list);
    if (list.isEmpty()) {
        s.note(QStringLiteral("No reader found."));
        for (const QString &line : no_reader_hint())
            s.note(line);
        return Ending::NoReader;
    }
    return Ending::Success;
}

Ending info(Session &s, Interrupts &)
{
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    // Never deleted: a reader that stops answering may hold it for ever,
    // and the process ends without waiting for it.
    auto *thread = new InfoThread(s.reader_setup());
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QObject::connect(thread, &InfoThread::not_answering, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    if (!thread->isFinished() || thread->ending != InfoThread::Ending::Reported) {
        s.say(QCoreApplication::translate("TransferWorker", "The reader does not answer"));
        return Ending::Failure;
    }
    for (const QString &line : InfoReport::lines(thread->status, thread->report))
        s.say(line);
    switch (thread->status) {
    case ReportStatus::Ok:
        break;
    case ReportStatus::NoReader:
    case ReportStatus::InBootloader:
        delete thread;
        return Ending::NoReader;
    case ReportStatus::InUse:
    case ReportStatus::Unlockable:
    case ReportStatus::InitFailed:
    case ReportStatus::NoResponse:
        delete thread;
        return Ending::Failure;
    }
    report_facts(s, thread->report);
    delete thread;
    return Ending::Success;
}

// "8 MB", "512 KB".
QString bytes_text(uint64_t bytes)
{
    constexpr uint64_t kMB = 0x100000;
    return bytes % kMB == 0 ? QStringLiteral("%1 MB").arg(bytes / kMB)
                            : QStringLiteral("%1 KB").arg(bytes / 1024);
}

// The facts every run reports, and the command line's own advice after the
// run's lines.
void report_outcome(Session &s, const Outcome &outcome)
{
    s.facts().insert(QStringLiteral("size"), qint64(outcome.size));
    if (outcome.reason != Reason::None)
        s.facts().insert(QStringLiteral("reason"), QLatin1String(reason_keyword(outcome.reason)));
    const Doubt doubt = doubt_about(outcome);
    if (doubt != Doubt::None)
        s.facts().insert(QStringLiteral("doubt"), QLatin1String(doubt_keyword(doubt)));
    if (!outcome.not_written.isEmpty()) {
        // A good image with a file missing beside it ends as a failure.
        if (outcome.reason == Reason::None && doubt == Doubt::None)
            s.facts().insert(QStringLiteral("reason"),
                             QLatin1String(reason_keyword(Reason::OutputFile)));
        s.facts().insert(QStringLiteral("not_written"),
                         QJsonArray::fromStringList(outcome.not_written));
    }
    const CartridgeState::Kind state = CartridgeState::of(outcome);
    if (state != CartridgeState::Kind::Unchanged) {
        const CartridgeWrites &w = outcome.writes;
        QJsonObject cartridge{
            {QStringLiteral("state"), QLatin1String(CartridgeState::keyword(state))},
            {QStringLiteral("words"), CartridgeState::lines(outcome).join(QLatin1Char(' '))}};
        if (w.blocks > 0) {
            cartridge.insert(QStringLiteral("blocks"), w.blocks);
            cartridge.insert(QStringLiteral("blocks_done"), w.blocks_done);
        } else {
            cartridge.insert(QStringLiteral("pages"), w.pages);
            cartridge.insert(QStringLiteral("pages_done"), w.pages_done);
        }
        if (w.writing)
            cartridge.insert(QStringLiteral("partly_written"), w.blocks_done + w.pages_done + 1);
        if (!w.backup.isEmpty())
            cartridge.insert(QStringLiteral("backup"), QDir::toNativeSeparators(w.backup));
        s.facts().insert(QStringLiteral("cartridge"), cartridge);
    }
    if (outcome.reason == Reason::NoReader)
        for (const QString &line : no_reader_hint())
            s.note(line);
    // The operations' hint names the window's ROM SIZE setting.
    const QString whole = doubt == Doubt::Incomplete
                              ? rom_size_option(outcome.checks->size.suggested_size)
                              : QString();
    if (!whole.isEmpty())
        s.note(QStringLiteral("The cartridge's header gives %1: dump it whole with --size %2.")
                   .arg(bytes_text(outcome.checks->size.header_size), whole));
}

// Runs a worker that reads the cartridge into the request's file; its check
// report (hashes, header, DAT verdict) goes into the JSON object.
const Outcome &run_reading(Session &s, Interrupts &interrupts, TransferWorker &worker,
                           const OperationRequest &request, const char *label)
{
    s.facts().insert(QStringLiteral("file"), request.file);
    say_start(s, label, request.file);
    const Outcome &outcome = WorkerRun(s, interrupts).run(worker, request);
    report_outcome(s, outcome);
    if (!outcome.not_written.isEmpty())
        s.note(QStringLiteral("%1 is complete and kept; not written beside it: %2.")
                   .arg(request.file, outcome.not_written.join(QStringLiteral(", "))));
    if (outcome.succeeded() && outcome.checks) {
        const QJsonObject report =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(checks::report_json(outcome.checks->report)))
                .object();
        s.facts().insert(QStringLiteral("check"), report);
        s.facts().insert(QStringLiteral("hashes"), report.value(QStringLiteral("hashes")));
    }
    return outcome;
}

// Runs a worker that writes the request's file into the cartridge.
const Outcome &run_writing(Session &s, Interrupts &interrupts, TransferWorker &worker,
                           const OperationRequest &request, const char *label, bool rom)
{
    s.facts().insert(QStringLiteral("file"), request.file);
    s.facts().insert(QStringLiteral("verify"), request.verify);
    s.facts().insert(QStringLiteral("hashes"), file_hashes(request.file, rom));
    say_start(s, label, request.file);
    const Outcome &outcome = WorkerRun(s, interrupts).run(worker, request);
    report_outcome(s, outcome);
    return outcome;
}

Ending dump(Session &s, Interrupts &interrupts)
{
    DatLibrary dats;
    if (!output_free(s, s.request().files.first()) || !load_dats(s, &dats))
        return Ending::Usage;
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    OperationRequest request;
    request.file = s.request().files.first();
    request.rom_size = s.request().size;
    request.size_from_header = s.request().size_auto;
    request.checks.dats = &dats.set();
    request.checks.dat_folder = QDir::toNativeSeparators(dats.folder());
    request.checks.read_rom_twice = s.request().read_twice;
    ReadROMThread worker(s.reader_setup());
    return ending_of(run_reading(s, interrupts, worker, request, "Reading data from ROM to file:"));
}

Ending read_save(Session &s, Interrupts &interrupts)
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
    ReadRamThread worker(s.reader_setup());
    return ending_of(run_reading(s, interrupts, worker, request, "Reading save to file:"));
}

Ending write_save(Session &s, Interrupts &interrupts)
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
    if (!input_file(s, request.file, &request.file_size))
        return Ending::Usage;
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    WriteRamThread worker(s.reader_setup());
    const Outcome &outcome =
        run_writing(s, interrupts, worker, request, "Writing save to cartridge from file:", false);
    // The cartridge refuses a save write for its size alone.
    if (outcome.reason == Reason::Cartridge)
        s.note(QStringLiteral("Give --force to write %1 all the same.").arg(request.file));
    return ending_of(outcome);
}

Ending flash(Session &s, Interrupts &interrupts)
{
    OperationRequest request;
    request.file = s.request().files.first();
    request.verify = s.request().verify;
    request.stable = s.request().stable;
    if (!input_file(s, request.file, &request.file_size))
        return Ending::Usage;
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    s.facts().insert(QStringLiteral("burn"),
                     QString::fromLatin1(kBurnTypes[request.stable ? 0 : 1].label).toLower());
    WriteFlashThread worker(s.reader_setup());
    return ending_of(
        run_writing(s, interrupts, worker, request, "Writing rom to cartridge from file:", true));
}

// Compares the whole 64 KB blocks of IN with the banks a flash of it would
// have programmed, with the flash worker's own verify pass.
Ending verify(Session &s, Interrupts &interrupts)
{
    OperationRequest request;
    request.file = s.request().files.first();
    request.program = false;
    request.verify = true;
    if (!input_file(s, request.file, &request.file_size))
        return Ending::Usage;
    const int blocks = int(rom_image_blocks(request.file_size));
    if (!whole_block_rom_image(request.file_size)) {
        s.note(QStringLiteral("%1 must hold 1 to 256 whole blocks of 64 KB.").arg(request.file));
        return Ending::Usage;
    }
    const Ending reached = s.attach_reader(false);
    if (reached != Ending::Success)
        return reached;
    s.facts().insert(QStringLiteral("file"), request.file);
    WriteFlashThread worker(s.reader_setup());
    const Outcome &outcome = WorkerRun(s, interrupts).run(worker, request);
    report_outcome(s, outcome);
    s.facts().insert(QStringLiteral("differing_blocks"), outcome.differing_blocks);
    s.facts().insert(QStringLiteral("first_difference"), qint64(outcome.first_difference));
    if (outcome.succeeded())
        s.say(QStringLiteral("The cartridge matches %1 (%2 bytes).")
                  .arg(request.file)
                  .arg(request.file_size));
    else if (outcome.reason == Reason::VerifyFailed)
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
Ending check(Session &s, Interrupts &)
{
    const QString file = s.request().files.first();
    int32_t size = 0;
    DatLibrary dats;
    if (!input_file(s, file, &size) || !load_dats(s, &dats))
        return Ending::Usage;
    CheckOptions options;
    options.dats = &dats.set();
    options.dat_folder = QDir::toNativeSeparators(dats.folder());
    options.write_report = false;
    for (const QString &line : DumpCheck::check_file(file, options))
        s.say(line);
    // The check's lines said why it refused an empty or oversized file.
    checks::ScanResult scan;
    if (size == 0 || size > kLargestRomImage || !scan_file(file, true, &scan))
        return Ending::Failure;
    s.facts().insert(QStringLiteral("file"), file);
    s.facts().insert(QStringLiteral("hashes"), digests_json(scan.whole));
    const Outcome outcome = file_check_outcome(scan, dats.set(), size);
    report_outcome(s, outcome);
    return ending_of(outcome);
}

Ending update(Session &s, Interrupts &interrupts)
{
    const Ending reached = s.attach_reader(true);
    if (reached != Ending::Success)
        return reached;
    UpFWThread worker(s.reader_setup());
    const Outcome &outcome = WorkerRun(s, interrupts).run(worker);
    report_outcome(s, outcome);
    return ending_of(outcome);
}

} // namespace

Ending run_command(Session &session, Interrupts &interrupts)
{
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
