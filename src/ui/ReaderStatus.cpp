#include "ui/ReaderStatus.h"

#include "operations/OperationRunner.h"

#include <algorithm>

namespace {
// Often enough to feel live, rare enough to cost nothing.
constexpr int kLookIntervalMs = 500;

// "E:".
QString drive_name(char letter)
{
    return QString(QLatin1Char(letter)) + QLatin1Char(':');
}

} // namespace

ReaderStatus::ReaderStatus(OperationRunner &runner, QWidget *parent)
    : QLabel(parent), runner_(runner)
{
    setTextFormat(Qt::PlainText);
    connect(&timer_, &QTimer::timeout, this, &ReaderStatus::look);
    timer_.start(kLookIntervalMs);
    look();
}

bool ReaderStatus::busy() const
{
    // A reader that an update restarted is left alone until it is back.
    return runner_.busy() || runner_.reader_restarting();
}

QString ReaderStatus::describe(const std::vector<AttachedReader> &readers) const
{
    if (readers.empty())
        return tr("No reader attached");
    QStringList parts;
    for (const AttachedReader &r : readers) {
        const QString drive = drive_name(r.letter);
        const QString id = QString::fromLatin1(r.identification.c_str());
        // The lock of a run held here is not another program's.
        if (r.in_use && runner_.holds_reader(r.letter))
            parts << tr("Reader %1 does not answer").arg(drive);
        else if (r.in_use)
            parts << tr("Reader %1 in use by another program").arg(drive);
        else if (!r.lock_problem.empty())
            parts << tr("Reader %1 cannot be locked: %2")
                         .arg(drive, QString::fromStdString(r.lock_problem));
        else
            parts << (r.bootloader ? tr("Reader %1 %2 (bootloader): an update did not finish, "
                                        "press Update to restore the firmware")
                                   : tr("Reader %1 %2 (firmware)"))
                         .arg(drive, id);
    }
    return parts.join(QStringLiteral("; "));
}

void ReaderStatus::look()
{
    std::vector<RemovableDrive> drives = removable_drives(*runner_.setup().host);
    const bool changed = drives != drives_;
    drives_ = std::move(drives);
    stale_ = stale_ || changed;
    // While an operation runs, a reader that went away is shown gone at
    // once; anything else waits for the end of the run.
    if (busy()) {
        if (changed) {
            drop_gone(&readers_);
            setText(describe(readers_));
        }
        return;
    }
    const bool looking = runner_.identifying();
    if (runner_.identification_held()) {
        QStringList parts;
        for (const RemovableDrive &d : drives_)
            if (d.labelled_reader())
                parts << tr("Reader %1 does not answer").arg(drive_name(d.letter));
        setText(parts.join(QStringLiteral("; ")));
    }
    if (looking)
        return;
    look_off_thread(stale_);
    stale_ = false;
}

void ReaderStatus::look_off_thread(bool read)
{
    // The readers' drives shown in use now, to tell a change of holder.
    std::vector<char> shown_in_use;
    for (const AttachedReader &r : readers_)
        if (r.in_use)
            shown_in_use.push_back(r.letter);
    runner_.look_at_readers(drives_, read, shown_in_use,
                            [this, runs_ended = runs_ended_](std::vector<AttachedReader> readers) {
                                identified(std::move(readers), runs_ended);
                            });
}

void ReaderStatus::identified(std::vector<AttachedReader> readers, unsigned runs_ended_before)
{
    // Drives gone meanwhile are not shown; a change is read again.
    drop_gone(&readers);
    // A reader's drive that shows no reader yet (one restarting) is looked
    // at again at the next look.
    for (const RemovableDrive &d : drives_) {
        const bool shown =
            std::any_of(readers.begin(), readers.end(),
                        [&](const AttachedReader &r) { return r.letter == d.letter; });
        if (!shown && d.labelled_reader())
            stale_ = true;
    }
    // A run of this window that started or ended meanwhile may have held a
    // reader while it was looked at: that is not another program's, so the
    // reader keeps what the line showed before and is read again.
    if (busy() || runs_ended_ != runs_ended_before) {
        std::vector<AttachedReader> trusted;
        for (const AttachedReader &r : readers) {
            const auto before =
                std::find_if(readers_.begin(), readers_.end(),
                             [&](const AttachedReader &b) { return b.letter == r.letter; });
            if (!r.in_use)
                trusted.push_back(r);
            else if (before != readers_.end())
                trusted.push_back(*before);
        }
        readers = std::move(trusted);
        stale_ = true;
    }
    readers_ = std::move(readers);
    setText(describe(readers_));
}

void ReaderStatus::drop_gone(std::vector<AttachedReader> *readers) const
{
    const auto gone = [this](const AttachedReader &r) {
        return std::none_of(drives_.begin(), drives_.end(),
                            [&](const RemovableDrive &d) { return d.letter == r.letter; });
    };
    readers->erase(std::remove_if(readers->begin(), readers->end(), gone), readers->end());
}
