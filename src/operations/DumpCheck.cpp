/*
 * Feeds image bytes to a scanner, then turns its result into console lines, an optional shortened
 * copy and report files. A dump or save arrives through add() piece by piece and ends with one
 * finish(), which may write files; check_file() reads an existing file through the same scanner
 * and writes nothing. Both word their result through lines(), so a dump and a picked file read
 * alike. The DATs may still be loading on another thread, so they are reached through
 * loaded_dats(), which waits for that.
 */
#include "operations/DumpCheck.h"

#include "checks/findings.h"
#include "checks/hashes.h"
#include "operations/size_words.h"
#include "operations/user_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <string>
#include <utility>

using namespace checks;

namespace {

// No cartridge holds more; a larger file is no image of one.
constexpr qint64 kLargestImage = 0x1000000;
// 64 KiB a read, so the largest image accepted, 16 MiB, takes 256 full pieces and is never held in
// memory whole here.
constexpr qint64 kReadPiece = 0x10000;

// Pads with zeros to at least `digits` and puts only the digits in upper case: hex(0x1f, 4) gives
// 0x001F. A longer value is not cut.
QString hex(unsigned value, int digits)
{
    return QLatin1String("0x") +
           QString::number(value, 16).rightJustified(digits, QLatin1Char('0')).toUpper();
}

// Whole KB, rounded down: 524288 gives 512, and anything under 1024 gives 0.
QString kb(uint64_t bytes)
{
    return QString::number(bytes / 1024);
}

} // namespace

DumpCheck::DumpCheck(Kind kind, const CheckOptions &options) : kind(kind), options(options) {}

QString DumpCheck::report_path(const QString &image, const char *suffix)
{
    return image + QLatin1String(suffix);
}

// Puts the size before the last suffix, so the copy keeps its file type: game.ws with 524288 bytes
// becomes "game (512 KB).ws". Without a suffix the size goes at the end.
QString DumpCheck::trimmed_path(const QString &image, uint64_t size)
{
    const QFileInfo info(image);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = image.left(image.size() - suffix.size());
    return base + QStringLiteral(" (%1 KB)").arg(kb(size)) + suffix;
}

// Returns the path of the copy, or an empty string when anything failed; finish() tells the two
// apart by that alone. The bytes go through a staged output that is committed only once all of
// them are written.
QString DumpCheck::copy_head(const QString &image, uint64_t size)
{
    // The image repeats its first `size` bytes: they are the cartridge's ROM.
    QFile in(image);
    const QString path = trimmed_path(image, size);
    StagedOutput out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open())
        return QString();
    for (uint64_t done = 0; done < size;) {
        // The last piece is cut to what is left, so exactly `size` bytes are copied: for 0x18000
        // bytes, one piece of 0x10000 and one of 0x8000. An empty read before that means the image
        // is shorter or unreadable, and the copy is given up.
        const QByteArray piece = in.read(qint64(std::min<uint64_t>(kReadPiece, size - done)));
        if (piece.isEmpty() || !out.write(piece.constData(), piece.size())) {
            out.discard();
            return QString();
        }
        done += uint64_t(piece.size());
    }
    return out.commit() ? path : QString();
}

// The order matters: the scan must end before it is matched or measured, and the copy is tried
// before the lines and the report, since both name it. The report is filled completely before it
// is written. A copy or report that fails adds a line and an entry in outcome.not_written, and the
// rest still goes on.
QStringList DumpCheck::finish(const QString &file, Outcome &outcome, qint64 duration_ms,
                              const std::vector<ReportSetting> &settings)
{
    const bool rom = kind == Kind::Rom;
    auto found = std::make_shared<CheckFindings>();
    Report &report = found->report;
    report.scan = scanner.finish(rom ? kSmallestRomImage : kSmallestSaveImage);
    const ScanResult &scan = report.scan;
    // DATs list ROM images; a save is looked up in none.
    const DatSet *dats = loaded_dats(options);
    report.verdict = rom && dats ? dats->match(scan) : DatVerdict{};
    found->size = size_findings(scan, rom);

    // The cartridge's own image beside the dump: at the size its DAT entry
    // lists (a ROM that itself repeats a smaller image), else the repeated
    // image the checks agree on.
    const DatVerdict &verdict = report.verdict;
    // A DAT match on a repeated image wins over the size the checks worked out: if the DAT lists 2
    // MB and the smallest repeat found is 1 MB, the copy gets 2 MB. Zero means that no copy is
    // made.
    const uint64_t copy_size = verdict.kind == DatVerdict::Verified && verdict.repeated_image
                                   ? verdict.image_size
                               : found->size.trim_agrees ? found->size.real_size
                                                         : 0;
    QStringList extra;
    if (rom && copy_size) {
        found->trimmed = copy_head(file, copy_size);
        if (found->trimmed.isEmpty()) {
            const QString path = trimmed_path(file, copy_size);
            extra << tr("Can not write file: %1").arg(path);
            outcome.not_written << path;
        } else {
            outcome.files << found->trimmed;
        }
    }
    QStringList out = lines(scan, report.verdict, found->trimmed) + extra;

    report.rom = rom;
    report.program = "deroruv " DERORUV_VERSION;
    report.reader = outcome.reader.toStdString();
    report.date = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    report.file = file.toStdString();
    report.trimmed_file = found->trimmed.toStdString();
    // A negative duration is raised to 0 first; cast to unsigned as it is, -1 would become an
    // enormous time.
    report.duration_ms = uint64_t(std::max<qint64>(duration_ms, 0));
    report.settings = settings;
    report.dat_folder = options.dat_folder.toStdString();
    // Without DATs the counts keep the values the report was created with.
    if (dats) {
        report.dat_files = dats->dat_count();
        report.dat_entries = dats->entry_count();
    }
    // A failed report gets its own line and does not hide the one that worked; the line for
    // success names only the first file written.
    if (options.write_report) {
        QStringList failed;
        found->report_files = write_reports(report, file, &failed);
        if (!found->report_files.isEmpty())
            out << tr("Report: %1").arg(found->report_files.first());
        for (const QString &path : failed)
            out << tr("Can not write report: %1").arg(path);
        outcome.files << found->report_files;
        outcome.not_written << failed;
    }
    // Handed over last: `report`, `scan` and `verdict` are references into this object. Moving the
    // shared pointer leaves the object itself in place.
    outcome.checks = std::move(found);
    return out;
}

// Tries each format on its own, so one failure does not keep the other from being written.
// `failed` must not be null; paths are appended to it and earlier ones stay.
QStringList DumpCheck::write_reports(const Report &report, const QString &image,
                                     QStringList *failed)
{
    const std::pair<const char *, std::string> reports[] = {{".report.txt", report_text(report)},
                                                            {".report.json", report_json(report)}};
    QStringList written;
    for (const auto &[suffix, text] : reports) {
        const QString path = report_path(image, suffix);
        if (write_whole_file(path, QByteArray::fromStdString(text))) {
            written << path;
        } else {
            // An earlier report there describes an image that is gone.
            QFile::remove(path);
            *failed << path;
        }
    }
    return written;
}

// Every early return is a single line saying why, and leaves `found` untouched. The file is always
// treated as a ROM image, so the header, checksum and DAT lines can appear.
QStringList DumpCheck::check_file(const QString &file, const CheckOptions &options,
                                  checks::Report *found)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {tr("Can not open file: %1").arg(file)};
    if (in.size() == 0)
        return {tr("The file is empty.")};
    // Exactly 16 MiB is still accepted. Testing the size before reading keeps a huge file from
    // being scanned at all.
    if (in.size() > kLargestImage)
        return {tr("The file is larger than any cartridge.")};
    DumpCheck check(Kind::Rom, options);
    for (;;) {
        const QByteArray piece = in.read(kReadPiece);
        if (piece.isEmpty())
            break;
        check.add(reinterpret_cast<const uint8_t *>(piece.constData()), size_t(piece.size()));
    }
    // An empty read ends the loop both at the end of the file and on an error; only the error
    // state tells them apart. Without this test a half-read file would be reported as a complete
    // image.
    if (in.error() != QFileDevice::NoError)
        return {tr("Can not read file: %1").arg(file)};
    const ScanResult scan = check.scanner.finish(kSmallestRomImage);
    const DatSet *dats = loaded_dats(options);
    const DatVerdict verdict = dats ? dats->match(scan) : DatVerdict{};
    if (found) {
        found->scan = scan;
        found->verdict = verdict;
    }
    // The empty path leaves out the line about a cartridge-sized copy, as none is made here.
    return QStringList{tr("Checking file: %1").arg(file)} + check.lines(scan, verdict, QString());
}

const DatSet *DumpCheck::loaded_dats(const CheckOptions &options)
{
    // Blocks the calling thread until loading is over; wait() returns at once when the thread has
    // already finished. The result may be null, so callers test it before matching.
    if (options.dats_loading)
        options.dats_loading->wait();
    return options.dats;
}

// An unknown code is tested before the type, so that it is not worded as "none". Any type other
// than none and SRAM is worded as EEPROM.
QString DumpCheck::save_text(const RomHeader &h)
{
    if (!h.save_code_known)
        return tr("unknown");
    if (h.save_type == kSaveNone)
        return tr("none");
    return QLatin1String(h.save_type == kSaveSram ? "SRAM " : "EEPROM ") + size_words(h.save_size);
}

QString DumpCheck::mapper_text(const RomHeader &h)
{
    if (!h.mapper_code)
        return tr("unknown");
    return QLatin1String(h.mapper_code->chip) +
           (h.mapper_code->rtc ? QLatin1String(", RTC") : QLatin1String(""));
}

// Gives four lines for every header, then one more for each of the three special bits that is set,
// so four to seven in all.
QStringList DumpCheck::header_lines(const RomHeader &h)
{
    QStringList out{tr("Header: publisher %1, game %2, version %3, %4")
                        .arg(hex(h.publisher, 2), hex(h.game_number, 2), hex(h.version, 2),
                             h.colour ? tr("colour") : tr("mono")),
                    tr("ROM code %1 (%2), save code %3 (%4), mapper %5 (%6)")
                        .arg(hex(h.rom_size_code, 2),
                             h.rom_size ? size_words(h.rom_size) : tr("unknown"),
                             hex(h.save_code, 2), save_text(h), hex(h.mapper, 2), mapper_text(h)),
                    tr("Flags %1: %2, %3-bit ROM bus, %4")
                        .arg(hex(h.flags, 2), h.vertical ? tr("vertical") : tr("horizontal"),
                             QString::number(h.rom_bus_width),
                             h.rom_wait_states ? tr("1 ROM wait state") : tr("no ROM wait state")),
                    h.far_jump ? tr("Start-up: far jump to %1:%2, maintenance %3")
                                     .arg(hex(h.start_segment, 4).mid(2),
                                          hex(h.start_offset, 4).mid(2), hex(h.maintenance, 2))
                               : tr("Start-up: no far jump (first byte %1), maintenance %2")
                                     .arg(hex(h.jump_opcode, 2), hex(h.maintenance, 2))};
    if (h.skips_splash)
        out << tr("Maintenance bit 7 is set: the colour console skips its boot splash.");
    if (h.start_refused)
        out << tr("Maintenance bits 0-3 are set: the console will not start this game.");
    if (h.eeprom_writable)
        out << tr("Version bit 7 is set: the console leaves its internal EEPROM writable.");
    return out;
}

QString DumpCheck::stored_checksum_line(const RomHeader &h)
{
    return tr("Stored checksum %1 (checked when the ROM is dumped)").arg(hex(h.stored_checksum, 4));
}

QStringList DumpCheck::checksum_lines(const ScanResult &scan)
{
    const QString stored = hex(scan.header.stored_checksum, 4);
    // Words what a sum was computed over. Image leaves the switch and gets the text after it.
    const auto over = [](const ChecksumSum &c) {
        switch (c.span) {
        case ChecksumSpan::Repeated:
            return tr("the repeated %1 image").arg(size_words(c.bytes));
        case ChecksumSpan::Header:
            return tr("the last %1, the ROM size its header gives").arg(size_words(c.bytes));
        case ChecksumSpan::Image:
            break;
        }
        return tr("the whole image");
    };
    switch (scan.checksum) {
    case ChecksumState::Match:
        // Several sums may have been computed; the one named is that whose span the scan recorded
        // as matching.
        for (const ChecksumSum &c : scan.sums)
            if (c.span == scan.checksum_over)
                return {tr("Checksum %1: match over %2").arg(stored, over(c))};
        break;
    case ChecksumState::Mismatch: {
        QStringList out{
            tr("Checksum %1, computed %2: MISMATCH").arg(stored, hex(scan.computed_checksum, 4))};
        // The whole image's sum is on that line; the others follow.
        for (size_t i = 1; i < scan.sums.size(); ++i)
            out << tr("Computed over %1: %2").arg(over(scan.sums[i]), hex(scan.sums[i].sum, 4));
        return out;
    }
    case ChecksumState::NotSet:
        break;
    }
    return {tr("Checksum not set, computed %1").arg(hex(scan.computed_checksum, 4))};
}

// Words the findings without changing anything. The order is fixed: header and checksum, digests,
// what the size and content show, then the DAT verdict. A save, or a ROM without a readable
// footer, starts at the digests.
QStringList DumpCheck::lines(const ScanResult &scan, const DatVerdict &verdict,
                             const QString &trimmed) const
{
    const bool rom = kind == Kind::Rom;
    const SizeFindings f = size_findings(scan, rom);
    QStringList out;
    if (rom && scan.has_footer) {
        out << header_lines(scan.header);
        out << checksum_lines(scan);
    }
    out << tr("CRC32: %1").arg(QString::fromStdString(crc_hex(scan.whole.crc32)));
    out << tr("MD5: %1").arg(QString::fromStdString(to_hex(scan.whole.md5)));
    out << tr("SHA-1: %1").arg(QString::fromStdString(to_hex(scan.whole.sha1)));
    out << tr("SHA-256: %1").arg(QString::fromStdString(to_hex(scan.whole.sha256)));

    if (f.blank)
        out << (rom ? tr("The cartridge reads blank: every byte is %1.")
                    : tr("The save memory is blank: every byte is %1."))
                   .arg(hex(f.blank_byte, 2));
    if (f.repeated) {
        // Dumped size over real size: 8 MB holding a 2 MB image gives 4 times. In the texts below,
        // %1 stands twice and both places get the real size.
        const QString times = QString::number(f.dumped / f.real_size);
        out << (rom ? tr("The data repeats a %1 image %2 times: the cartridge holds %1.")
                    : tr("The data repeats a %1 image %2 times: the save memory holds %1."))
                   .arg(size_words(f.real_size), times);
        out << tr("%1 image: CRC32 %2, SHA-1 %3")
                   .arg(size_words(f.real_size), QString::fromStdString(crc_hex(scan.real.crc32)),
                        QString::fromStdString(to_hex(scan.real.sha1)));
    }
    if (!trimmed.isEmpty())
        out << tr("Cartridge-sized copy: %1").arg(trimmed);
    // 0x20000 bytes are one megabit, the unit of the size choices: a suggested size of 0x800000
    // bytes gives 64, worded as "--size 64M" or "ROM SIZE 64 Mb".
    if (f.incomplete)
        // "Mb" as the ROM SIZE choices are labelled.
        out << (options.size_option_words
                    ? tr("Incomplete dump: the header gives %1. Use --size %2M or more.")
                    : tr("Incomplete dump: the header gives %1. Choose ROM SIZE %2 Mb or more."))
                   .arg(size_words(f.header_size), QString::number(f.suggested_size / 0x20000));
    if (f.oversized)
        out << tr("The dump is larger than the %1 the header gives.")
                   .arg(size_words(f.header_size));

    // Saves are not matched against DATs, so a verdict line would mislead there.
    if (!rom)
        return out;
    switch (verdict.kind) {
    // A verified verdict must carry both its entry and its DAT, as they are used here without a
    // test; a close one may lack the entry and then gets a text without a name.
    case DatVerdict::Verified: {
        const QString game = QString::fromStdString(verdict.entry->game);
        const QString dat = QString::fromStdString(verdict.dat->name);
        out << (verdict.dat->version.empty()
                    ? tr("Verified: %1 (%2)").arg(game, dat)
                    : tr("Verified: %1 (%2, version %3)")
                          .arg(game, dat, QString::fromStdString(verdict.dat->version)));
        break;
    }
    case DatVerdict::NotFound:
        out << tr("Not in any DAT.");
        break;
    case DatVerdict::Close:
        out << (verdict.entry ? tr("Close to %1 but different: clean the contacts and dump again.")
                                    .arg(QString::fromStdString(verdict.entry->game))
                              : tr("Same size as a known image but different: clean the "
                                   "contacts and dump again."));
        break;
    case DatVerdict::NoDats:
        // No folder: deroruv-cli --no-dat-folder, with no --dat either.
        out << (options.dat_folder.isEmpty()
                    ? tr("No DAT loaded.")
                    : tr("No DAT loaded (DAT folder: %1).").arg(options.dat_folder));
        break;
    }
    return out;
}
