// The panel's progress bar. At rest, and for the firmware update, it shows
// the percentage as always. During a transfer it names the phase (reading,
// erasing, programming, writing, verifying) and shows the bytes done, the
// rate and the time left; the erase, which has no bytes to count, shows its
// elapsed time. The words change at most four times a second, so that the
// figures stay readable; the bar itself moves with every report. Time comes
// from the clock the runs use.
#pragma once

#include "operations/run_phase.h"

#include <QProgressBar>

#include <cstdint>
#include <functional>

class TransferBar : public QProgressBar {
    Q_OBJECT
  public:
    // `now_us`: monotonic time in microseconds, on the runs' clock.
    explicit TransferBar(std::function<int64_t()> now_us, QWidget *parent = nullptr);

    // Progress `ile` of `max`, in the unit of the current phase.
    void report(int ile, int max);
    // 0 of 1 and no phase: the plain percentage.
    void rest();

  public slots:
    void begin_phase(RunPhase phase);

  private:
    // The words for `ile` of `max` after `elapsed_us` of `phase`.
    static QString describe(RunPhase phase, int64_t ile, int64_t max, int64_t elapsed_us);
    static QString phase_name(RunPhase phase);
    void reword(int64_t now_us);

    std::function<int64_t()> now_us_;
    bool in_phase_ = false;
    RunPhase phase_ = RunPhase::Read;
    int64_t phase_start_us_ = 0;
    int64_t last_reword_us_ = 0;
};
