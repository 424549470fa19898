/*
 * Turns a run into a small JSON file that stands while the run goes on, and reads back at a later
 * start what was left over. note() writes the fields and hands its caller the object that holds
 * the file; take_left_behind() goes through the same folder, parses what it could take and puts it
 * in order of time; words() makes a message for the user of one such record. Writer and reader are
 * tied by the JSON keys, the date format and the suffix, so a change to one of these belongs in
 * both.
 */
#include "operations/unfinished_runs.h"

#include "operations/held_file.h"
#include "operations/user_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr char kSuffix[] = ".json";
// A writer ended before its note took its name leaves this (POSIX).
constexpr char kPartSuffix[] = ".json.part";

QString date_text(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

QString UnfinishedRuns::folder()
{
    return QDir(user_data_folder()).filePath(QStringLiteral("unfinished"));
}

UnfinishedRuns::Note UnfinishedRuns::note(const UnfinishedRun &run, const QString &in)
{
    // mkpath also succeeds when the folder is already there, so this null means that it could not
    // be made.
    if (!QDir().mkpath(in))
        return nullptr;
    const QJsonObject o{{QStringLiteral("operation"), run.operation},
                        {QStringLiteral("started"), run.started.toString(Qt::ISODateWithMs)},
                        {QStringLiteral("reader"), run.reader},
                        {QStringLiteral("file"), run.file},
                        {QStringLiteral("backup"), run.backup}};
    // One note per run: several programs may run on several readers.
    const QString name = QStringLiteral("%1-%2-%3%4")
                             .arg(run.operation)
                             .arg(run.started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                             .arg(QCoreApplication::applicationPid())
                             .arg(QLatin1String(kSuffix));
    // A flash started on 2024-05-01 at 14:03:00.000 by process 4242 gets the name
    // "flash-20240501-140300-000-4242.json".
    return HeldFile::create(QDir(in).filePath(name), QJsonDocument(o).toJson());
}

std::vector<UnfinishedRun> UnfinishedRuns::take_left_behind(const QString &in)
{
    std::vector<UnfinishedRun> runs;
    const QDir dir(in);
    // A pattern must match the whole name, so "*.json" does not find "x.json.part" and the second
    // pattern is needed.
    for (const QString &name : dir.entryList({QStringLiteral("*") + QLatin1String(kSuffix),
                                              QStringLiteral("*") + QLatin1String(kPartSuffix)},
                                             QDir::Files | QDir::Hidden)) {
        // The take comes before the suffix test so that a partial note is cleared away too, though
        // it is never reported.
        const std::optional<QByteArray> content = HeldFile::take_left_behind(dir.filePath(name));
        if (!content || name.endsWith(QLatin1String(kPartSuffix)))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(*content).object();
        UnfinishedRun run;
        run.operation = o.value(QStringLiteral("operation")).toString();
        run.started =
            QDateTime::fromString(o.value(QStringLiteral("started")).toString(), Qt::ISODateWithMs);
        run.reader = o.value(QStringLiteral("reader")).toString();
        run.file = o.value(QStringLiteral("file")).toString();
        run.backup = o.value(QStringLiteral("backup")).toString();
        runs.push_back(run);
    }
    // The names begin with the operation, so a listing by name puts a flash of 12:00 before an
    // update of 10:00; only the start time gives the true order.
    std::sort(runs.begin(), runs.end(),
              [](const UnfinishedRun &a, const UnfinishedRun &b) { return a.started < b.started; });
    return runs;
}

QString UnfinishedRuns::words(const UnfinishedRun &run)
{
    const QString started = date_text(run.started);
    const QString file = QDir::toNativeSeparators(run.file);
    if (run.operation == QLatin1String("flash"))
        return tr("The last FLASH did not finish (started %1, image %2): the cartridge is likely "
                  "partly programmed. FLASH it again.")
            .arg(started, file);
    if (run.operation == QLatin1String("write-ram")) {
        if (run.backup.isEmpty())
            return tr("The last Write RAM did not finish (started %1, save %2): the cartridge's "
                      "save is likely partly written, and no backup was made. Write the save "
                      "again.")
                .arg(started, file);
        // All three values go in through one arg call, which replaces the markers in a single
        // pass. With chained calls, a save named "50%1.sav" would have the backup's path put into
        // its name.
        return tr("The last Write RAM did not finish (started %1, save %2): the cartridge's save "
                  "is likely partly written. Restore it from the backup %3 with Write RAM, or "
                  "write the save again.")
            .arg(started, file, QDir::toNativeSeparators(run.backup));
    }
    // Reached for any operation text not handled above, so a new kind of run needs a branch of its
    // own before this.
    return tr("The last Update did not finish (started %1): the reader may be left in its "
              "bootloader. Run Update again to restore its firmware.")
        .arg(started);
}
