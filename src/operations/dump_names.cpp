/*
 * Builds file names for dumps and renames a dump together with the files beside it. for_image
 * prefers the name of a verified DAT entry and falls back on the header; an empty name from
 * from_dat_entry leads to that fallback. rename lets free_name find a target, moves the image
 * first, then its cartridge-sized copy, and last has the reports written anew. It updates `found`
 * on the way, so the new reports name the files where they now lie.
 */
#include "operations/dump_names.h"

#include "operations/DumpCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Characters that no file name may hold on one of the systems the program
// runs on.
constexpr char kNotInNames[] = "\\/:*?\"<>|";
// How far "NAME (N)" goes before giving up.
constexpr int kMostTries = 999;

// At least two digits: 10 gives "0A". A longer number is not cut, so 0x142 gives "142".
QString hex(unsigned value)
{
    return QString::number(value, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

QString suffix_for(bool colour)
{
    return colour ? QStringLiteral("wsc") : QStringLiteral("ws");
}

// The files a dump named `image` has beside it.
QStringList beside(const QString &image, uint64_t trimmed_size)
{
    QStringList files{DumpCheck::report_path(image, ".report.txt"),
                      DumpCheck::report_path(image, ".report.json")};
    if (trimmed_size != 0)
        files << DumpCheck::trimmed_path(image, trimmed_size);
    return files;
}

} // namespace

QString DumpNames::from_header(const checks::RomHeader &h)
{
    return QStringLiteral("%1-%2-%3.%4")
        .arg(h.colour ? QStringLiteral("WSC") : QStringLiteral("WS"), hex(h.publisher),
             hex(h.game_number), suffix_for(h.colour));
}

QString DumpNames::from_dat_entry(const checks::DatEntry &entry, bool colour)
{
    QString name = QString::fromStdString(entry.rom.empty() ? entry.game : entry.rom);
    // Both slashes are among these, so the name stays one path component: "A/B: C" becomes "A_B_
    // C".
    for (QChar &c : name)
        if (c.unicode() < 0x20 || QLatin1String(kNotInNames).contains(c))
            c = QLatin1Char('_');
    // Windows drops trailing dots and blanks, and a leading dot hides a file.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    if (name.isEmpty())
        return QString();
    // A name that brings its own suffix keeps it, whatever `colour` says.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + suffix_for(colour);
    return name;
}

QString DumpNames::for_image(const checks::ScanResult &scan, const checks::DatVerdict &verdict)
{
    if (verdict.kind == checks::DatVerdict::Verified && verdict.entry) {
        const QString named = from_dat_entry(*verdict.entry, scan.header.colour);
        if (!named.isEmpty())
            return named;
    }
    return scan.has_footer ? from_header(scan.header) : QString();
}

QString DumpNames::free_name(const QString &folder, const QString &name, uint64_t trimmed_size)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // For "A.b.ws" the suffix is ".ws" and the base "A.b", so the second try is "A.b (2).ws".
    const QString base = name.left(name.size() - suffix.size());
    const QDir dir(folder);
    for (int n = 1; n <= kMostTries; ++n) {
        const QString candidate =
            dir.filePath(n == 1 ? name : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        QStringList files = beside(candidate, trimmed_size);
        files << candidate;
        // One leftover report or copy is enough to pass a number over, so a rename does not mix
        // the files of two dumps.
        if (std::none_of(files.begin(), files.end(),
                         [](const QString &f) { return QFileInfo::exists(f); }))
            return QDir::toNativeSeparators(candidate);
    }
    // Every number up to kMostTries was taken; rename reports this as a failure.
    return QString();
}

QStringList DumpNames::rename(const QString &image, CheckFindings &found, const QString &name,
                              QString *renamed)
{
    renamed->clear();
    // 0 tells free_name that there is no copy whose name must be free as well.
    const uint64_t trimmed_size = found.trimmed.isEmpty() ? 0 : found.size.real_size;
    const QString target = free_name(QFileInfo(image).absolutePath(), name, trimmed_size);
    // QFile::rename does not overwrite, so a file that took the name after free_name looked makes
    // this fail rather than be lost.
    if (target.isEmpty() || !QFile::rename(image, target))
        return {tr("Can not rename %1 to %2.").arg(image, target.isEmpty() ? name : target)};
    *renamed = target;
    QStringList lines{tr("Renamed: %1 to %2").arg(image, target)};
    if (!found.trimmed.isEmpty()) {
        const QString trimmed = DumpCheck::trimmed_path(target, trimmed_size);
        // A copy that cannot be renamed keeps its old path in `found`, and the image keeps its new
        // name.
        if (QFile::rename(found.trimmed, trimmed)) {
            lines << tr("Renamed: %1 to %2").arg(found.trimmed, trimmed);
            found.trimmed = trimmed;
        } else {
            lines << tr("Can not rename %1 to %2.").arg(found.trimmed, trimmed);
        }
    }
    if (found.report_files.isEmpty())
        return lines;
    // The reports name the files they describe: written anew for the new
    // names, and the old ones removed.
    found.report.file = target.toStdString();
    found.report.trimmed_file = found.trimmed.toStdString();
    QStringList failed;
    const QStringList written = DumpCheck::write_reports(found.report, target, &failed);
    for (const QString &old : found.report_files)
        QFile::remove(old);
    found.report_files = written;
    // Worded as after the dump.
    if (!written.isEmpty())
        lines << QCoreApplication::translate("DumpCheck", "Report: %1").arg(written.first());
    for (const QString &path : failed)
        lines << QCoreApplication::translate("DumpCheck", "Can not write report: %1").arg(path);
    return lines;
}
