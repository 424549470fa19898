/*
 * Turns a worker's progress counts into text on a stream. update() notices a new phase, has
 * describe() word the state, then either redraws the bar in place or prints a line when a new
 * tenth is due. Once the stream's output is lost, nothing more is drawn.
 */
#include "cli/progress_meter.h"

#include "cli/console_output.h"

#include <unistd.h>

namespace {

constexpr int kBarWidth = 30;
// Plain lines: one per tenth done, but not more than one a second.
constexpr qint64 kLineGapMs = 1000;

QString megabytes(double bytes)
{
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1);
}

QString minutes_seconds(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

ProgressMeter::Style ProgressMeter::style_for(FILE *stream, bool quiet)
{
    if (quiet)
        return Style::Off;
    return isatty(fileno(stream)) ? Style::Bar : Style::Lines;
}

ProgressMeter::ProgressMeter(Style style, FILE *stream)
    : style_(style), stream_(stream),
      erases_lines_(style == Style::Bar && terminal_erases_lines(stream))
{
}

void ProgressMeter::redraw(const QString &text)
{
    if (erases_lines_) {
        std::fprintf(stream_, "\r\033[K%s", qPrintable(text));
    } else {
        const int width = int(text.size());
        std::fprintf(stream_, "\r%s%s", qPrintable(text),
                     qPrintable(QString(qMax(0, bar_width_ - width), QLatin1Char(' '))));
        // The spaces that covered a longer old text left the cursor behind them, so the text is
        // written again to bring it back. With an old width of 50 and a new one of 44, six spaces
        // are added first.
        if (bar_width_ > width)
            std::fprintf(stream_, "\r%s", qPrintable(text));
        bar_width_ = width;
    }
}

QString ProgressMeter::describe(int ile, int max) const
{
    // The product needs 64 bits: 32 MB times 100 is past the range of int. update() has already
    // turned away a max of 0.
    const int percent = int(qint64(ile) * 100 / max);
    QString text = QStringLiteral("%1%").arg(percent, 3);
    if (!counting_bytes_)
        return text;
    text += QStringLiteral("  %1 of %2 MB").arg(megabytes(ile), megabytes(max));
    const qint64 ms = phase_clock_.elapsed();
    if (ms > 0 && ile > 0) {
        // 4 MB of 16 MB after 2000 ms gives 2 MB/s and, for the other 12 MB, "0:06 left"; adding
        // 0.5 rounds to the nearest second.
        const double per_second = ile * 1000.0 / double(ms);
        text += QStringLiteral("  %1 MB/s").arg(megabytes(per_second));
        if (ile < max)
            text += QStringLiteral("  %1 left")
                        .arg(minutes_seconds(qint64((max - ile) / per_second + 0.5)));
    }
    return text;
}

void ProgressMeter::update(int ile, int max)
{
    // Phase starts (0 of 1) and the ending (1 of 1) carry no count.
    if (style_ == Style::Off || max <= 1 || output_lost(stream_))
        return;
    // A new total or a count that falls back means a new phase. Its clock restarts so that the
    // speed leaves out the earlier phase.
    if (max != phase_max_ || ile < last_ile_) {
        phase_max_ = max;
        last_tenth_ = -1;
        phase_clock_.start();
    }
    last_ile_ = ile;
    const QString text = describe(ile, max);
    if (style_ == Style::Bar) {
        const int filled = int(qint64(ile) * kBarWidth / max);
        const QString bar =
            QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char(' '));
        redraw(QStringLiteral("[%1] %2").arg(bar, text));
        bar_shown_ = true;
    } else {
        const int tenth = int(qint64(ile) * 10 / max);
        const bool due = !line_clock_.isValid() || line_clock_.elapsed() >= kLineGapMs;
        // The last report skips the one-second gap, so 100% is printed even after a quick finish,
        // but not twice.
        if (tenth == last_tenth_ || (!due && ile < max))
            return;
        last_tenth_ = tenth;
        line_clock_.start();
        std::fprintf(stream_, "%s\n", qPrintable(text));
    }
    std::fflush(stream_);
}

void ProgressMeter::clear()
{
    if (!bar_shown_ || output_lost(stream_))
        return;
    redraw(QString());
    std::fflush(stream_);
    bar_shown_ = false;
}
