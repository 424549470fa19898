// Progress of a run on stderr: a bar redrawn in place when stderr is a
// terminal, an occasional plain line otherwise, nothing when asked for quiet.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

class ProgressMeter {
  public:
    enum class Style { Off, Bar, Lines };
    // Bar when `stream` is a terminal, Lines when it is not, Off for quiet.
    static Style style_for(FILE *stream, bool quiet);

    explicit ProgressMeter(Style style, FILE *stream = stderr);

    // Whether the phase now reported counts bytes (shown with speed and
    // time left) or something else (an erase in milliseconds, firmware
    // banks: shown only as a share done).
    void set_counting_bytes(bool bytes) { counting_bytes_ = bytes; }
    // One progress report of the worker: `ile` out of `max`.
    void update(int ile, int max);
    // Takes the bar off the terminal before other text is written.
    void clear();

  private:
    QString describe(int ile, int max) const;

    // Draws `text` over the line the bar is on.
    void redraw(const QString &text);

    Style style_;
    FILE *stream_;
    // Whether the terminal erases a line on ESC [ K; without, the bar is
    // drawn over with spaces as wide as the last one.
    bool erases_lines_ = false;
    int bar_width_ = 0;
    bool counting_bytes_ = false;
    int phase_max_ = 0;
    int last_ile_ = 0;
    int last_tenth_ = -1;
    bool bar_shown_ = false;
    QElapsedTimer phase_clock_;
    QElapsedTimer line_clock_;
};
