#include "ui/ReaderStatus.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// Often enough to feel live, rare enough to cost nothing.
constexpr int kLookIntervalMs = 500;
// How long closing waits for an identification still being read.
constexpr std::chrono::milliseconds kIdentifyingWait{1000};

// "E:".
QString drive_name(char letter)
{
    return QString(QLatin1Char(letter)) + QLatin1Char(':');
}

// A drive whose label names it a reader, whatever it holds now.
bool labelled_reader(const RemovableDrive &d)
{
    return d.label.rfind("WSC", 0) == 0;
}
} // namespace

ReaderStatus::ReaderStatus(const ReaderSetup &setup, std::function<bool()> busy,
                           std::function<bool(char)> held_here, QWidget *parent)
    : QLabel(parent), setup_(setup), busy_(std::move(busy)), held_here_(std::move(held_here))
{
    setTextFormat(Qt::PlainText);
    connect(&timer_, &QTimer::timeout, this, &ReaderStatus::look);
    timer_.start(kLookIntervalMs);
    look();
}

ReaderStatus::~ReaderStatus()
{
    // A look held by a reader that does not answer may never return; its
    // thread then ends with the process, and its result goes nowhere.
    if (looking_.valid())
        looking_.wait_for(kIdentifyingWait);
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
        if (r.in_use && held_here_(r.letter))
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
    std::vector<RemovableDrive> drives = removable_drives(*setup_.host);
    const bool changed = drives != drives_;
    drives_ = std::move(drives);
    stale_ = stale_ || changed;
    // While an operation runs, a reader that went away is shown gone at
    // once; anything else waits for the end of the run.
    if (busy_()) {
        if (changed) {
            drop_gone(&readers_);
            setText(describe(readers_));
        }
        return;
    }
    const bool looking =
        looking_.valid() && looking_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    if (held()) {
        QStringList parts;
        for (const RemovableDrive &d : drives_)
            if (labelled_reader(d))
                parts << tr("Reader %1 does not answer").arg(drive_name(d.letter));
        setText(parts.join(QStringLiteral("; ")));
    }
    if (looking)
        return;
    look_off_thread(stale_);
    stale_ = false;
}

bool ReaderStatus::held() const
{
    return looking_.valid() &&
           looking_.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() - look_started_ >
               std::chrono::milliseconds(setup_.time_limit_ms);
}

void ReaderStatus::look_off_thread(bool read)
{
    look_started_ = std::chrono::steady_clock::now();
    std::promise<void> done;
    looking_ = done.get_future().share();
    // The readers' drives shown in use now, to tell a change of holder.
    std::vector<char> shown_in_use;
    for (const AttachedReader &r : readers_)
        if (r.in_use)
            shown_in_use.push_back(r.letter);
    const QPointer<ReaderStatus> self(this);
    std::thread([self, setup = setup_, drives = drives_, read, shown_in_use,
                 runs_ended = runs_ended_, done = std::move(done)]() mutable {
        // Another user took or let go a reader: its lock is tried, nothing read.
        for (const RemovableDrive &d : drives) {
            if (read)
                break;
            const bool shown =
                std::find(shown_in_use.begin(), shown_in_use.end(), d.letter) != shown_in_use.end();
            read = labelled_reader(d) && reader_held(setup, d.letter) != shown;
        }
        if (read) {
            std::vector<AttachedReader> readers = attached_readers(setup, drives);
            // Shown on the window's thread, if the status line is still there.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, readers = std::move(readers), runs_ended]() mutable {
                    if (self)
                        self->identified(std::move(readers), runs_ended);
                },
                Qt::QueuedConnection);
        }
        done.set_value();
    }).detach();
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
        if (!shown && labelled_reader(d))
            stale_ = true;
    }
    // A run of this window that started or ended meanwhile may have held a
    // reader while it was looked at: that is not another program's, so the
    // reader keeps what the line showed before and is read again.
    if (busy_() || runs_ended_ != runs_ended_before) {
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
