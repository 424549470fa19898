/*
 * Feeds DAT files and image files to the checks library and reduces what it finds to a pass or
 * fail and to JSON. The scan that scan_file fills in is what image_passes holds against the set
 * that load_dats has built. Loading and scanning answer false on failure, and load_dats stops at
 * the first bad file.
 */
#include "image_check.h"

#include "DumpCheck.h"
#include "session.h"

#include <QFile>
#include <QJsonDocument>

namespace {

constexpr qint64 kReadBlock = 65536;
// No ROM is smaller than 128 KB, no save memory than 8 KB: repetition is
// not looked for below that.
constexpr uint64_t kSmallestRom = 0x20000;
constexpr uint64_t kSmallestSave = 0x2000;

} // namespace

bool load_dats(Session &s, const QStringList &paths, checks::DatSet *dats)
{
    for (const QString &path : paths) {
        checks::Dat dat;
        checks::DatError error;
        if (!checks::load_dat(path.toStdString(), dat, error)) {
            s.note(QString::fromStdString(checks::dat_error_text(path.toStdString(), error)));
            return false;
        }
        dats->add(std::move(dat));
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
    // An empty block ends the loop both at the end of the file and on a read error; without this
    // test a half-read image would be scanned as a whole one.
    if (file.error() != QFileDevice::NoError)
        return false;
    *scan = scanner.finish(rom ? kSmallestRom : kSmallestSave);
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

bool image_passes(const checks::ScanResult &scan, const checks::DatSet &dats)
{
    // With no DAT loaded this half passes without a match; with one or more, any verdict but
    // Verified fails the image.
    const bool dat_ok =
        dats.dat_count() == 0 || dats.match(scan).kind == checks::DatVerdict::Verified;
    return dat_ok && scan.checksum != checks::ChecksumState::Mismatch;
}

QJsonObject written_report(const QString &image)
{
    QFile file(DumpCheck::report_path(image, ".report.json"));
    // Text that is not valid JSON gives a null document, whose object is empty, so a broken report
    // looks the same as an absent one.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}
