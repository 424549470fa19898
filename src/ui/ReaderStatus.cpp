#include "ReaderStatus.h"

#include <algorithm>

namespace {
// Often enough to feel live, rare enough to cost nothing.
constexpr int kLookIntervalMs = 500;
} // namespace

ReaderStatus::ReaderStatus(std::function<bool()> busy, QWidget *parent)
    : QLabel(parent), busy_(std::move(busy))
{
    setTextFormat(Qt::PlainText);
    connect(&timer_, &QTimer::timeout, this, &ReaderStatus::look);
    timer_.start(kLookIntervalMs);
    look();
}

QString ReaderStatus::describe(const std::vector<AttachedReader> &readers)
{
    if (readers.empty())
        return tr("No reader attached");
    QStringList parts;
    for (const AttachedReader &r : readers) {
        const QString drive = QString(QLatin1Char(r.letter)) + QLatin1Char(':');
        const QString id = QString::fromLatin1(r.identification.c_str());
        parts << (r.bootloader ? tr("Reader %1 %2 (bootloader)") : tr("Reader %1 %2 (firmware)"))
                     .arg(drive, id);
    }
    return parts.join(QStringLiteral("; "));
}

void ReaderStatus::look()
{
    std::vector<RemovableDrive> drives = removable_drives();
    const bool changed = drives != drives_;
    drives_ = std::move(drives);
    // While an operation runs, a reader that went away is shown gone at
    // once; anything else waits for the end of the run.
    if (busy_()) {
        if (changed) {
            stale_ = true;
            readers_.erase(
                std::remove_if(readers_.begin(), readers_.end(),
                               [&](const AttachedReader &r) { return !present(r.letter); }),
                readers_.end());
            setText(describe(readers_));
        }
        return;
    }
    if (!changed && !stale_)
        return;
    stale_ = false;
    readers_ = attached_readers(drives_);
    setText(describe(readers_));
}

bool ReaderStatus::present(char letter) const
{
    return std::any_of(drives_.begin(), drives_.end(),
                       [&](const RemovableDrive &d) { return d.letter == letter; });
}
