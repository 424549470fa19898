/*
 * Reads DAT files one at a time into one growing set. Folder loading and single adding share the
 * private load, which leaves the set untouched when a file is refused. A refusal comes back as a
 * worded line, so one bad file does not stop the rest of a folder.
 */
#include "operations/DatLibrary.h"

#include "operations/user_files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString DatLibrary::default_folder()
{
    return QDir(user_data_folder()).filePath(QStringLiteral("dat"));
}

QStringList DatLibrary::load_folder(const QString &folder)
{
    // Kept before the folder is checked, so folder() names it even when it could not be made.
    dat_folder = folder;
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return {tr("Can not make the DAT folder: %1").arg(folder)};
    QStringList lines;
    const QStringList names =
        dir.entryList({QStringLiteral("*.dat"), QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QString refusal;
        if (!load(dir.filePath(name), refusal))
            lines << refusal;
    }
    return lines;
}

QString DatLibrary::add_file(const QString &path)
{
    QString refusal;
    if (!load(path, refusal))
        return refusal;
    // Relies on the DAT just added being the last of the set.
    const checks::Dat &dat = *dats.dats().back();
    const int entries = int(dat.entries.size());
    return tr("DAT loaded: %1 (%2)")
        .arg(QString::fromStdString(dat.name.empty() ? path.toStdString() : dat.name),
             entries == 1 ? tr("1 entry") : tr("%1 entries").arg(entries));
}

bool DatLibrary::load(const QString &path, QString &refusal)
{
    checks::Dat dat;
    checks::DatError error;
    const std::string file = QDir::toNativeSeparators(path).toStdString();
    if (!checks::load_dat(native_path(path), dat, error)) {
        refusal =
            tr("DAT refused: %1").arg(QString::fromStdString(checks::dat_error_text(file, error)));
        return false;
    }
    dats.add(std::move(dat));
    return true;
}
