#include "ui/TransferBar.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

// At most this many word changes a second.
constexpr int64_t kRewordIntervalUs = 250000;
constexpr int64_t kKB = 1024;
constexpr int64_t kMB = 1024 * 1024;
// Room for the words on either side, so they are never cut off.
constexpr int kTextMargin = 24;

const QString kSeparator = QStringLiteral(" · ");

// "m:ss", or "h:mm:ss" from an hour on.
QString clock_text(int64_t seconds)
{
    const QString ss = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(ss);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(ss);
}

// "0.5 / 4.0 MB", or "8 / 32 KB" for transfers under a megabyte.
QString bytes_text(int64_t done, int64_t total)
{
    if (total >= kMB)
        return QStringLiteral("%1 / %2 MB")
            .arg(double(done) / kMB, 0, 'f', 1)
            .arg(double(total) / kMB, 0, 'f', 1);
    return QStringLiteral("%1 / %2 KB").arg(done / kKB).arg(total / kKB);
}

QString rate_text(int64_t bytes_per_second)
{
    if (bytes_per_second >= kMB)
        return QStringLiteral("%1 MB/s").arg(double(bytes_per_second) / kMB, 0, 'f', 1);
    return QStringLiteral("%1 KB/s").arg(bytes_per_second / kKB);
}

} // namespace

TransferBar::TransferBar(std::function<int64_t()> now_us, QWidget *parent)
    : QProgressBar(parent), now_us_(std::move(now_us))
{
    // Wide enough for the longest words of any phase, in this language: a
    // fast transfer near its end and a slow one near its start.
    struct Sample {
        int64_t ile, max, elapsed_us;
    };
    const Sample samples[] = {{16 * kMB - 64 * kKB, 16 * kMB, 16 * 1000000LL},
                              {kMB, 16 * kMB, 100 * 1000000LL}};
    int widest = 0;
    const QFontMetrics metrics(font());
    for (auto phase :
         {RunPhase::Read, RunPhase::Erase, RunPhase::Program, RunPhase::Write, RunPhase::Verify})
        for (const Sample &s : samples)
            widest = qMax(widest,
                          metrics.horizontalAdvance(describe(phase, s.ile, s.max, s.elapsed_us)));
    setMinimumWidth(widest + kTextMargin);
    setAccessibleName(tr("Progress"));
    rest();
}

QString TransferBar::phase_name(RunPhase phase)
{
    switch (phase) {
    case RunPhase::Read:
        return tr("Reading");
    case RunPhase::Erase:
        return tr("Erasing");
    case RunPhase::Program:
        return tr("Programming");
    case RunPhase::Write:
        return tr("Writing");
    case RunPhase::Verify:
        return tr("Verifying");
    }
    return QString();
}

// The words become the bar's format: "%" in them is always followed by a
// blank, so no "%p", "%v" or "%m" arises and they show as they are.
QString TransferBar::describe(RunPhase phase, int64_t ile, int64_t max, int64_t elapsed_us)
{
    QStringList parts{phase_name(phase)};
    // The erase reports milliseconds against its time-out: how long it has
    // taken so far is what the user can use.
    if (phase == RunPhase::Erase) {
        parts << clock_text(max > 1 ? ile / 1000 : 0);
        return parts.join(kSeparator);
    }
    // A phase without a count yet reports 0 of 1.
    if (max <= 1)
        return parts.join(kSeparator);
    parts.front() += QStringLiteral(" %1%").arg(ile * 100 / max);
    parts << bytes_text(ile, max);
    if (ile > 0 && elapsed_us > 0) {
        const int64_t rate = ile * 1000000 / elapsed_us;
        parts << rate_text(rate);
        if (ile < max && rate > 0)
            parts << tr("%1 left").arg(clock_text((max - ile + rate - 1) / rate));
    }
    return parts.join(kSeparator);
}

void TransferBar::begin_phase(RunPhase phase)
{
    in_phase_ = true;
    phase_ = phase;
    phase_start_us_ = now_us_();
    last_reword_us_ = phase_start_us_;
    // Nothing counted yet: the value shown may still be the last phase's.
    setFormat(describe(phase, 0, 1, 0));
}

void TransferBar::report(int ile, int max)
{
    setMinimum(0);
    setMaximum(max);
    setValue(ile);
    // A report without a count (a phase starting or ending) keeps the words.
    if (!in_phase_ || max <= 1)
        return;
    const int64_t now = now_us_();
    if (now - last_reword_us_ >= kRewordIntervalUs || ile == max)
        reword(now);
}

void TransferBar::reword(int64_t now_us)
{
    last_reword_us_ = now_us;
    setFormat(describe(phase_, value(), maximum(), now_us - phase_start_us_));
}

void TransferBar::rest()
{
    in_phase_ = false;
    setFormat(QStringLiteral("%p%"));
    setMinimum(0);
    setMaximum(1);
    setValue(0);
}
