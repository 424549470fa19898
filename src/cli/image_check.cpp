/*
 * Gathers what the image checks need: the run's DATs, the scan of an image file, its digests as
 * JSON, and an outcome joining scan and DATs. The ScanResult that scan_file fills is what
 * file_check_outcome matches against the DatSet, so a file on disk can be judged like a finished
 * dump.
 */
#include "cli/image_check.h"

#include "cli/command_run.h"
#include "operations/DatLibrary.h"

#include <QFile>

namespace {

constexpr qint64 kReadBlock = 65536;

} // namespace

bool load_dats(CommandRun &s, DatLibrary *library)
{
    if (s.request().dat_folder)
        for (const QString &refusal : library->load_folder(DatLibrary::default_folder()))
            s.note(refusal);
    for (const QString &path : s.request().dats) {
        // A refusal shows as an unchanged DAT count after add_file; the line it returned is then
        // the message to show.
        const size_t before = library->set().dat_count();
        const QString line = library->add_file(path);
        if (library->set().dat_count() == before) {
            s.note(line);
            return false;
        }
    }
    return true;
}

bool scan_file(const QString &path, bool rom, checks::ScanResult *scan)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    checks::ImageScanner scanner;
    QByteArray block;
    while (!(block = file.read(kReadBlock)).isEmpty())
        scanner.add(reinterpret_cast<const uint8_t *>(block.constData()), size_t(block.size()));
    // An empty block ends the loop at the end of the file and on a read error alike; without this
    // test a partly read image would pass as a complete scan.
    if (file.error() != QFileDevice::NoError)
        return false;
    *scan = scanner.finish(rom ? checks::kSmallestRomImage : checks::kSmallestSaveImage);
    return true;
}

QJsonObject digests_json(const checks::Digests &d)
{
    return QJsonObject{
        {QStringLiteral("crc32"), QString::fromStdString(checks::crc_hex(d.crc32))},
        {QStringLiteral("md5"), QString::fromStdString(checks::to_hex(d.md5))},
        {QStringLiteral("sha1"), QString::fromStdString(checks::to_hex(d.sha1))},
        {QStringLiteral("sha256"), QString::fromStdString(checks::to_hex(d.sha256))},
    };
}

Outcome file_check_outcome(const checks::ScanResult &scan, const checks::DatSet &dats, int64_t size)
{
    auto findings = std::make_shared<CheckFindings>();
    findings->report.rom = true;
    findings->report.scan = scan;
    findings->report.verdict = dats.match(scan);
    findings->size = checks::size_findings(scan, true);
    Outcome outcome;
    outcome.result = Outcome::Result::Success;
    outcome.size = size;
    outcome.checks = std::move(findings);
    return outcome;
}
