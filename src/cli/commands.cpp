/*
 * Carries out one sub-command and returns the exit code of the process. run_command() finds the
 * function by name in kRunners. The commands that transfer data check their input files or DATs
 * first, then attach the reader, settle the size, fill in a worker and hand it to WorkerRun, so a
 * bad argument is reported before the reader is touched. All of them talk through the Session:
 * say() and note() for text, facts() for the JSON object. Workers and the data they point to are
 * locals that must outlive the run.
 */
#include "commands.h"

#include "ReadROMThread.h"
#include "ReadRamThread.h"
#include "UpFWThread.h"
#include "WriteFlashThread.h"
#include "WriteRamThread.h"
#include "block_compare.h"
#include "cartridge_map.h"
#include "cartridge_report.h"
#include "exit_codes.h"
#include "image_check.h"
#include "rom_header.h"
#include "session.h"
#include "worker_run.h"

#include "../ui/setting_tables.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <climits>

namespace {

// The text is the lookup key in the "TabWSC" translations, so it must match the source string
// there letter for letter, spelling included; otherwise the text comes back untranslated.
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
    // On failure *size is left untouched, and the callers end with kExitUsage.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        s.note(QStringLiteral("No such file: %1").arg(path));
        return false;
    }
    *size = static_cast<int32_t>(qMin<qint64>(info.size(), INT_MAX));
    return true;
}

// The digests of a file for the JSON object; empty when it cannot be read.
QJsonObject file_hashes(const QString &path, bool rom)
{
    checks::ScanResult scan;
    return scan_file(path, rom, &scan) ? digests_json(scan.whole) : QJsonObject();
}

QString hex(const uint8_t *bytes, int count)
{
    // Two lower-case digits for each byte: 16 bytes give 32 characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), count).toHex());
}

// Info's steps; the outcome's facts go into the JSON object. Success, or
// the exit code with the window's message said.
int read_report(Session &s, CartridgeReport *report)
{
    // Every status but Ok returns from inside the switch, so after a failure the facts hold
    // neither "flash" nor "game".
    switch (read_cartridge_report(report)) {
    case ReportStatus::Ok:
        break;
    case ReportStatus::NoReader:
        s.say(panel_text("Can not found WSC Driver."));
        return kExitNoReader;
    case ReportStatus::InitFailed:
        s.say(panel_text("Initialize device error."));
        return kExitFailed;
    case ReportStatus::NoResponse:
        s.say(panel_text("Device no response."));
        return kExitFailed;
    }
    const FlashInfo &f = report->flash;
    const GameInfo &g = report->game;
    // The flash fields go in even when the chip did not answer; "answered" tells the two cases
    // apart, and info() prints them only when it is true.
    s.facts().insert(QStringLiteral("flash"),
                     QJsonObject{{QStringLiteral("answered"), report->flash_answered},
                                 {QStringLiteral("size"), f.size},
                                 {QStringLiteral("speed"), f.speed},
                                 {QStringLiteral("manufacturer"), f.manufacturer},
                                 {QStringLiteral("device"), f.device}});
    // The save type is used as an index, so the rows of kRamTypes must stay in the order of the
    // SaveType values.
    s.facts().insert(
        QStringLiteral("game"),
        QJsonObject{{QStringLiteral("rom_size"), g.rom_size},
                    {QStringLiteral("save_size"), g.save_size},
                    {QStringLiteral("save_type"),
                     QString::fromLatin1(kRamTypes[size_t(g.save_type)].label)},
                    {QStringLiteral("footer"), hex(report->footer, int(sizeof report->footer))}});
    return kExitSuccess;
}

// The size a run reads: --size, or with auto the cartridge header's.
int run_size(Session &s, bool rom, int32_t *size, int32_t *save_type)
{
    *size = s.request().size;
    *save_type = kSaveSram;
    // A size given by hand is taken without asking the cartridge, and the save type then stays
    // kSaveSram.
    if (!s.request().size_auto)
        return kExitSuccess;
    // The reader must already be attached. As a side effect the auto path also leaves the flash
    // and game facts in the JSON object.
    CartridgeReport report;
    const int code = read_report(s, &report);
    if (code != kExitSuccess)
        return code;
    const GameInfo &g = report.game;
    // A size of 0 stands for a code that is not known; the raw code goes into the note so that the
    // user can see what the cartridge holds.
    if (rom && g.rom_size == 0) {
        s.note(QStringLiteral("The cartridge's header gives no known ROM size (code %1): choose "
                              "one with --size.")
                   .arg(report.header()[kHeaderRomSizeCode]));
        return kExitFailed;
    }
    // A save is judged by its type, not its size.
    if (!rom && g.save_type == kSaveNone) {
        s.note(QStringLiteral("The cartridge's header names no save memory: choose a size with "
                              "--size."));
        return kExitFailed;
    }
    *size = rom ? g.rom_size : g.save_size;
    *save_type = g.save_type;
    s.note(QStringLiteral("Size from the cartridge's header: %1 bytes.").arg(*size));
    return kExitSuccess;
}

// The whole header as the checks library decodes it. Its checksum covers
// the whole ROM, so only a dump or `check` can compare it.
void describe_header(Session &s, const uint8_t *footer)
{
    const checks::RomHeader h = checks::decode_footer(footer);
    // The numbers are padded with zeros to a fixed width: publisher 1 prints as 0x01 and checksum
    // 0x1A2 as 0x01a2.
    s.say(QStringLiteral("Header: publisher 0x%1, game 0x%2, version 0x%3, %4, %5, mapper 0x%6, "
                         "stored checksum 0x%7")
              .arg(h.publisher, 2, 16, QLatin1Char('0'))
              .arg(h.game_number, 2, 16, QLatin1Char('0'))
              .arg(h.version, 2, 16, QLatin1Char('0'))
              .arg(h.colour ? QStringLiteral("colour") : QStringLiteral("mono"))
              .arg(h.vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"))
              .arg(h.mapper, 2, 16, QLatin1Char('0'))
              .arg(h.stored_checksum, 4, 16, QLatin1Char('0')));
    // The same values go into the JSON object as plain numbers and booleans, along with the raw
    // codes and flags that the text line leaves out.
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

QString flash_type_text(int speed)
{
    static const char *const kTexts[] = {"FLASH TYPE: LOW SPEED", "FLASH TYPE: HIGH SPEED",
                                         "FLASH TYPE: FAST SPEED"};
    // The range test guards the array index: speed 1 gives the HIGH SPEED text, while a value
    // outside 0 to 2 gives an empty string.
    return speed >= 0 && speed < 3 ? panel_text(kTexts[speed]) : QString();
}

// Nothing here can be interrupted; the unnamed parameter is there to fit the signature in
// CommandRunner.
int readers(Session &s, Interrupts &)
{
    QJsonArray list;
    for (const ReaderDrive &d : list_readers()) {
        const QString letter = QStringLiteral("%1:").arg(QLatin1Char(d.letter));
        s.say(
            QStringLiteral("%1  %2  %3  %4").arg(letter, d.mount_point, d.label, d.identification));
        list.append(QJsonObject{{QStringLiteral("letter"), letter},
                                {QStringLiteral("mount_point"), d.mount_point},
                                {QStringLiteral("label"), d.label},
                                {QStringLiteral("identification"), d.identification},
                                {QStringLiteral("cartridge_ready"), d.cartridge_ready}});
    }
    // Inserted before the test for an empty list, so the JSON object has an empty "readers" array
    // when none is found.
    s.facts().insert(QStringLiteral("readers"), list);
    if (list.isEmpty()) {
        s.note(QStringLiteral("No reader found."));
        return kExitNoReader;
    }
    return kExitSuccess;
}

// Runs a worker that reads the cartridge into `file`; its check report
// (hashes, header, DAT verdict) goes into the JSON object.
int run_reading(Session &s, Interrupts &interrupts, TransferWorker &worker, const QString &file,
                int32_t size, const char *label)
{
    // File and size are recorded before the run, so the JSON object names them even when the run
    // fails.
    s.facts().insert(QStringLiteral("file"), file);
    s.facts().insert(QStringLiteral("size"), size);
    s.meter().set_byte_total(size);
    say_start(s, label, file);
    const int code = exit_code_of(WorkerRun(s, interrupts).run(worker));
    if (code == kExitSuccess) {
        // The report is fetched only after success. Its hashes are repeated at the top level,
        // where the writing commands and check() put theirs; a report without hashes leaves no
        // such key, since inserting an undefined value removes it.
        const QJsonObject report = written_report(file);
        s.facts().insert(QStringLiteral("check"), report);
        s.facts().insert(QStringLiteral("hashes"), report.value(QStringLiteral("hashes")));
    }
    return code;
}

// Runs a worker that writes `file` into the cartridge.
int run_writing(Session &s, Interrupts &interrupts, TransferWorker &worker, const QString &file,
                int32_t size, const char *label, bool rom)
{
    s.facts().insert(QStringLiteral("file"), file);
    s.facts().insert(QStringLiteral("size"), size);
    s.facts().insert(QStringLiteral("verify"), s.request().verify);
    // The file is hashed before the worker starts, so its digests are known even if the writing
    // fails. An unreadable file gives an empty object and does not stop the run here.
    s.facts().insert(QStringLiteral("hashes"), file_hashes(file, rom));
    s.meter().set_byte_total(size);
    say_start(s, label, file);
    return exit_code_of(WorkerRun(s, interrupts).run(worker));
}

int dump(Session &s, Interrupts &interrupts)
{
    // Loaded before the reader is attached, so a bad DAT ends the command before a long dump.
    // Declared ahead of the worker, which keeps a pointer to it, so that it is destroyed after the
    // worker.
    checks::DatSet dats;
    if (!load_dats(s, s.request().dats, &dats))
        return kExitUsage;
    ReadROMThread worker;
    int32_t save_type = 0;
    int code = s.attach_reader(false);
    // Only after attaching, because an automatic size is read from the cartridge.
    if (code == kExitSuccess)
        code = run_size(s, true, &worker.rom_size, &save_type);
    if (code != kExitSuccess)
        return code;
    worker.file_name = s.request().files.first();
    worker.check_options.dats = &dats;
    worker.check_options.read_rom_twice = s.request().read_twice;
    code = run_reading(s, interrupts, worker, worker.file_name, worker.rom_size,
                       "Reading data from ROM to file:");
    // Without DATs the outcome of the transfer is the result.
    if (code != kExitSuccess || dats.dat_count() == 0)
        return code;
    // With DATs the dump is done only when it is the known-good image.
    const QString verdict = s.facts()
                                .value(QStringLiteral("check"))
                                .toObject()
                                .value(QStringLiteral("dat"))
                                .toObject()
                                .value(QStringLiteral("result"))
                                .toString();
    return verdict == QLatin1String("verified") ? kExitSuccess : kExitFailed;
}

int read_save(Session &s, Interrupts &interrupts)
{
    ReadRamThread worker;
    int code = s.attach_reader(false);
    // The save type comes from the header with an automatic size, and is kSaveSram when --size was
    // given.
    if (code == kExitSuccess)
        code = run_size(s, false, &worker.save_size, &worker.save_type);
    if (code != kExitSuccess)
        return code;
    worker.file_name = s.request().files.first();
    return run_reading(s, interrupts, worker, worker.file_name, worker.save_size,
                       "Reading save to file:");
}

int write_save(Session &s, Interrupts &interrupts)
{
    WriteRamThread worker;
    worker.file_name = s.request().files.first();
    worker.verify = s.request().verify;
    // Tested before attaching, so a wrong path is reported even with no reader present.
    if (!input_file(s, worker.file_name, &worker.file_size))
        return kExitUsage;
    // The header's save size still limits the file; without one the file's
    // own size is taken as chosen.
    worker.ram_size = worker.file_size;
    const int code = s.attach_reader(false);
    if (code != kExitSuccess)
        return code;
    return run_writing(s, interrupts, worker, worker.file_name, worker.file_size,
                       "Writing save to cartridge from file:", false);
}

int flash(Session &s, Interrupts &interrupts)
{
    WriteFlashThread worker;
    worker.file_name = s.request().files.first();
    worker.verify = s.request().verify;
    worker.stable = s.request().stable;
    if (!input_file(s, worker.file_name, &worker.file_size))
        return kExitUsage;
    const int code = s.attach_reader(false);
    if (code != kExitSuccess)
        return code;
    // Row 0 of kBurnTypes must be the stable type and row 1 the fast one; the label is lowered to
    // match the word typed after --burn.
    s.facts().insert(QStringLiteral("burn"),
                     QString::fromLatin1(kBurnTypes[worker.stable ? 0 : 1].label).toLower());
    return run_writing(s, interrupts, worker, worker.file_name, worker.file_size,
                       "Writing rom to cartridge from file:", true);
}

int info(Session &s, Interrupts &)
{
    int code = s.attach_reader(false);
    CartridgeReport report;
    // read_report() has already put the flash and game facts in place; what follows adds the text
    // and the decoded header.
    if (code == kExitSuccess)
        code = read_report(s, &report);
    if (code != kExitSuccess)
        return code;
    const FlashInfo &f = report.flash;
    // A cartridge whose flash does not answer gets no flash section, only the game one.
    if (report.flash_answered) {
        s.say(panel_text("\r\n--Flash cart information--"));
        // Size 0 marks a chip that was not recognised; its two identification numbers are then
        // printed in decimal.
        if (f.size != 0) {
            s.say(panel_text("FLASH SIZE: ") + QString::number(f.size / 1024) + panel_text("KB"));
            s.say(flash_type_text(f.speed));
        } else {
            s.say(panel_text("Unknow FLASH SIZE: ") + QString::number(f.manufacturer) +
                  panel_text(".") + QString::number(f.device));
        }
    }
    const GameInfo &g = report.game;
    // An unknown ROM size is no failure of the command: the raw code is shown and the exit code is
    // success, but the header is not described.
    if (g.rom_size == 0) {
        s.say(panel_text("Can not detect cartridge infomation.") +
              QString::number(report.header()[kHeaderRomSizeCode]));
        return kExitSuccess;
    }
    s.say(panel_text("\r\n--Game information--"));
    // ROM size is shown in KB and save size in bytes: 524288 bytes of ROM print as 512KB.
    s.say(panel_text("ROM SIZE: ") + QString::number(g.rom_size / 1024) + panel_text("KB"));
    s.say(panel_text("RAM SIZE: ") + QString::number(g.save_size) + panel_text("B"));
    s.say(panel_text("RAM TYPE: ") + QLatin1String(kRamTypes[size_t(g.save_type)].label));
    describe_header(s, report.footer);
    return kExitSuccess;
}

// Reads the banks a flash of IN would have programmed (the whole 64 KB
// blocks, into the top banks) with the dump worker, then compares.
int verify(Session &s, Interrupts &interrupts)
{
    const QString in = s.request().files.first();
    int32_t file_size = 0;
    if (!input_file(s, in, &file_size))
        return kExitUsage;
    // The division drops an incomplete last block: a file of 100000 bytes gives one block and
    // leaves 34464 bytes over. A file capped at INT_MAX gives 32767 blocks and is refused by the
    // upper limit.
    const int blocks = file_size / cartridge::kBlockSize;
    if (blocks < 1 || blocks > cartridge::kBankCount) {
        s.note(QStringLiteral("%1 must hold 1 to 256 whole blocks of 64 KB.").arg(in));
        return kExitUsage;
    }
    int code = s.attach_reader(false);
    if (code != kExitSuccess)
        return code;
    // The directory and the read-back file in it are deleted when this object goes out of scope,
    // on every return path. It is declared before the worker, so it outlasts it.
    QTemporaryDir scratch;
    ReadROMThread worker;
    worker.file_name = scratch.filePath(QStringLiteral("cartridge.ws"));
    worker.rom_size = blocks * cartridge::kBlockSize;
    // The read-back is only a scratch copy, so no report is written beside it.
    worker.check_options.write_report = false;
    // Set here because run_reading() would record the scratch file's name and then look for a
    // report that is not written.
    s.facts().insert(QStringLiteral("file"), in);
    s.facts().insert(QStringLiteral("size"), worker.rom_size);
    s.meter().set_byte_total(worker.rom_size);
    code = exit_code_of(WorkerRun(s, interrupts).run(worker));
    if (code != kExitSuccess)
        return code;

    QFile expected(in);
    QFile read_back(worker.file_name);
    if (!expected.open(QIODevice::ReadOnly) || !read_back.open(QIODevice::ReadOnly)) {
        s.note(QStringLiteral("Can not read %1.").arg(in));
        return kExitFailed;
    }
    // Stays -1 when all blocks match, and goes into the JSON object as such.
    qint64 first = -1;
    int differing = 0;
    for (int i = 0; i < blocks; ++i) {
        const QByteArray a = expected.read(cartridge::kBlockSize);
        const QByteArray b = read_back.read(cartridge::kBlockSize);
        // A negative result means equal blocks. Reads of different length, such as a file cut
        // short, count as a difference at the start of the block.
        const int at =
            a.size() == b.size()
                ? first_difference(reinterpret_cast<const uint8_t *>(a.constData()),
                                   reinterpret_cast<const uint8_t *>(b.constData()), int(a.size()))
                : 0;
        if (at < 0)
            continue;
        // The loop goes on after the first difference, so that the number of differing blocks is
        // complete.
        ++differing;
        // Offset within the whole file: byte 5 of block 2 gives 2 * 65536 + 5 = 131077.
        if (first < 0)
            first = qint64(i) * cartridge::kBlockSize + at;
    }
    s.facts().insert(QStringLiteral("differing_blocks"), differing);
    s.facts().insert(QStringLiteral("first_difference"), first);
    // The leftover bytes bring only this note; they do not change the exit code.
    if (file_size % cartridge::kBlockSize != 0)
        s.note(QStringLiteral("The last %1 bytes of %2 are not compared: the cartridge holds whole "
                              "64 KB blocks only.")
                   .arg(file_size % cartridge::kBlockSize)
                   .arg(in));
    if (differing == 0) {
        s.say(QStringLiteral("The cartridge matches %1 (%2 bytes).").arg(in).arg(worker.rom_size));
        return kExitSuccess;
    }
    // The first offset is passed twice, once for the decimal form and once for the hexadecimal
    // one.
    s.say(QStringLiteral("The cartridge differs from %1: first difference at offset %2 (0x%3), "
                         "%4 of %5 blocks differ.")
              .arg(in)
              .arg(first)
              .arg(first, 0, 16)
              .arg(differing)
              .arg(blocks));
    return kExitFailed;
}

// No reader: the image file alone, checked and worded as the window does.
int check(Session &s, Interrupts &)
{
    const QString file = s.request().files.first();
    int32_t size = 0;
    checks::DatSet dats;
    // The DATs are loaded only when the image file exists; either failure is a usage error.
    if (!input_file(s, file, &size) || !load_dats(s, s.request().dats, &dats))
        return kExitUsage;
    CheckOptions options;
    options.dats = &dats;
    options.write_report = false;
    // check_file() supplies the lines to print; the scan below goes over the file again for the
    // digests and for the exit code.
    for (const QString &line : DumpCheck::check_file(file, options))
        s.say(line);
    checks::ScanResult scan;
    if (!scan_file(file, true, &scan))
        return kExitFailed;
    s.facts().insert(QStringLiteral("file"), file);
    s.facts().insert(QStringLiteral("size"), size);
    s.facts().insert(QStringLiteral("hashes"), digests_json(scan.whole));
    // The facts are in place by now, so an image that does not pass still has its hashes in the
    // JSON object.
    return image_passes(scan, dats) ? kExitSuccess : kExitFailed;
}

int update(Session &s, Interrupts &interrupts)
{
    // The one command that passes true here.
    const int code = s.attach_reader(true);
    if (code != kExitSuccess)
        return code;
    // No byte total is set on the meter, unlike in the transfers, and no facts are added.
    UpFWThread worker;
    return exit_code_of(WorkerRun(s, interrupts).run(worker));
}

struct CommandRunner {
    const char *name;
    int (*run)(Session &, Interrupts &);
};

// Each name must be spelled as in the kCommands table of the command line, which is where the
// request's command comes from.
constexpr CommandRunner kRunners[] = {
    {"readers", readers},       {"info", info},   {"dump", dump},     {"read-save", read_save},
    {"write-save", write_save}, {"flash", flash}, {"verify", verify}, {"update", update},
    {"check", check},
};

} // namespace

int run_command(Session &session, Interrupts &interrupts)
{
    for (const CommandRunner &runner : kRunners)
        if (session.request().command == QLatin1String(runner.name))
            return runner.run(session, interrupts);
    // Reached when the command line accepts a name that has no row in kRunners.
    session.note(
        QStringLiteral("%1 is not available in this build.").arg(session.request().command));
    return kExitUsage;
}
