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
    // A read held by a reader that does not answer may never return; its
    // thread then ends with the process, and its result goes nowhere.
    if (identifying_.valid())
        identifying_.wait_for(kIdentifyingWait);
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
    const bool reading = identifying_.valid() && identifying_.wait_for(std::chrono::seconds(0)) !=
                                                     std::future_status::ready;
    if (held()) {
        QStringList parts;
        for (const RemovableDrive &d : drives_)
            if (d.labelled_reader())
                parts << tr("Reader %1 does not answer").arg(drive_name(d.letter));
        setText(parts.join(QStringLiteral("; ")));
    }
    if (reading)
        return;
    stale_ = stale_ || holder_changed();
    if (!stale_)
        return;
    stale_ = false;
    identify();
}

bool ReaderStatus::holder_changed() const
{
    for (const RemovableDrive &d : drives_) {
        if (!d.labelled_reader())
            continue;
        const bool shown_in_use =
            std::any_of(readers_.begin(), readers_.end(),
                        [&](const AttachedReader &r) { return r.letter == d.letter && r.in_use; });
        if (reader_held(setup_, d.letter) != shown_in_use)
            return true;
    }
    return false;
}

bool ReaderStatus::held() const
{
    return identifying_.valid() &&
           identifying_.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() - identify_started_ >
               std::chrono::milliseconds(setup_.time_limit_ms);
}

void ReaderStatus::identify()
{
    identify_started_ = std::chrono::steady_clock::now();
    std::promise<void> done;
    identifying_ = done.get_future().share();
    const QPointer<ReaderStatus> self(this);
    std::thread([self, setup = setup_, drives = drives_, done = std::move(done)]() mutable {
        std::vector<AttachedReader> readers = attached_readers(setup, drives);
        // Shown on the window's thread, if the status line is still there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, readers = std::move(readers)]() mutable {
                if (self)
                    self->identified(std::move(readers));
            },
            Qt::QueuedConnection);
        done.set_value();
    }).detach();
}

void ReaderStatus::identified(std::vector<AttachedReader> readers)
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
