/*
 * Finds the attached readers under a time limit and settles on one for the run. list_readers does
 * the slow identification on a detached thread; choose_reader filters its result by the wanted
 * name, sets aside readers in their bootloader, and succeeds only when exactly one suitable reader
 * remains. Otherwise the message says what the user can do.
 */
#include "cli/reader_choice.h"

#include <QFileInfo>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// "E", "e:", "E:\" and "E:/" all name drive E.
char letter_named(const QString &wanted)
{
    // "e:\" becomes "E:\", then "E:", then "E", and gives 'E'. A mount point such as "/media/wsc"
    // is longer than one character at the end and gives 0.
    QString w = wanted.toUpper();
    while (w.endsWith(QLatin1Char('\\')) || w.endsWith(QLatin1Char('/')))
        w.chop(1);
    if (w.endsWith(QLatin1Char(':')))
        w.chop(1);
    return w.size() == 1 && w[0] >= QLatin1Char('A') && w[0] <= QLatin1Char('Z') ? w[0].toLatin1()
                                                                                 : 0;
}

bool names_drive(const QString &wanted, const AttachedReader &drive)
{
    if (letter_named(wanted) == drive.letter)
        return true;
    if (drive.mount_point.empty())
        return false;
    // Canonical paths make a symbolic link or a trailing slash compare equal to the mount point
    // itself. The path is empty when nothing exists there, so the test for empty keeps two missing
    // paths from matching.
    const QString a = QFileInfo(wanted).canonicalFilePath();
    return !a.isEmpty() &&
           a == QFileInfo(QString::fromStdString(drive.mount_point)).canonicalFilePath();
}

QString describe(const AttachedReader &d)
{
    return QStringLiteral("%1:%2")
        .arg(QLatin1Char(d.letter))
        .arg(d.mount_point.empty()
                 ? QString()
                 : QStringLiteral(" (%1)").arg(QString::fromStdString(d.mount_point)));
}

} // namespace

bool list_readers(const ReaderSetup &setup, std::vector<AttachedReader> *readers,
                  QStringList *message)
{
    // The task keeps its own copies: it may outlive the wait.
    auto task = std::make_shared<std::packaged_task<std::vector<AttachedReader>()>>(
        [setup, drives = removable_drives(*setup.host)] {
            // Only this part runs on the listing thread; removable_drives was already called on
            // the caller's thread when the capture was made.
            return attached_readers(setup, drives);
        });
    // The future of a packaged_task, unlike one from std::async, does not wait in its destructor,
    // so returning after a timeout does not block on a reader that is stuck.
    std::future<std::vector<AttachedReader>> listed = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    // A limit of zero or less in the setup means the default, kReaderTimeLimitMs.
    const int64_t limit_ms = setup.time_limit_ms > 0 ? setup.time_limit_ms : kReaderTimeLimitMs;
    if (listed.wait_for(std::chrono::milliseconds(limit_ms)) != std::future_status::ready) {
        *message = QStringList{
            QStringLiteral("The reader does not answer: its identification could not be read "
                           "within %1 s.")
                .arg(limit_ms / 1000.0),
            QStringLiteral("Unplug the reader and plug it in again, then run the command again.")};
        return false;
    }
    *readers = listed.get();
    return true;
}

QStringList no_reader_hint()
{
    return {QStringLiteral("Plug in the reader and wait until its drive (labelled WSC) is "
                           "mounted, then run the command again."),
            QStringLiteral("If it still is not found, see \"Troubleshooting\" in the README.")};
}

Ending choose_reader(const ReaderSetup &setup, const QString &wanted, bool maintenance,
                     AttachedReader *chosen, QStringList *message)
{
    std::vector<AttachedReader> attached;
    if (!list_readers(setup, &attached, message))
        return Ending::Failure;
    std::vector<AttachedReader> suitable;
    std::vector<AttachedReader> in_bootloader;
    for (const AttachedReader &d : attached) {
        if (!wanted.isEmpty() && !names_drive(wanted, d))
            continue;
        // The run itself says why it cannot use one held or unlockable.
        if (maintenance || d.cartridge_ready() || d.in_use || !d.lock_problem.empty())
            suitable.push_back(d);
        else if (d.bootloader)
            in_bootloader.push_back(d);
    }
    // A reader in its bootloader is reported only when there is nothing else to use; beside one
    // suitable reader it is passed over.
    if (suitable.empty() && !in_bootloader.empty()) {
        const AttachedReader &d = in_bootloader.front();
        *message = QStringList{
            QStringLiteral("The reader at %1 runs its bootloader (%2): a firmware update did "
                           "not finish.")
                .arg(describe(d), QString::fromStdString(d.identification)),
            QStringLiteral("Run 'deroruv-cli update' to restore its firmware, then run the "
                           "command again.")};
        return Ending::NoReader;
    }
    if (suitable.empty()) {
        *message = QStringList{
            wanted.isEmpty() ? QStringLiteral("No reader found: no removable drive labelled WSC "
                                              "with the reader's files is attached.")
                             : QStringLiteral("No reader found at %1.").arg(wanted)};
        *message += no_reader_hint();
        return Ending::NoReader;
    }
    // Readers in use count here too: one busy and one ready reader are still ambiguous, and the
    // ready one is not picked silently.
    if (suitable.size() > 1) {
        QStringList names;
        for (const AttachedReader &d : suitable)
            names << describe(d);
        *message = QStringList{
            QStringLiteral("Several readers are attached (%1): choose one with --reader.")
                .arg(names.join(QStringLiteral(", ")))};
        return Ending::Usage;
    }
    *chosen = suitable.front();
    return Ending::Success;
}
