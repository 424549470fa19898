// The line under the progress bar that says how the last run ended, in
// words and in colour (the words alone say it all): the operation, success,
// completed with a doubt, cancelled or failure, and what matters most about
// it, e.g. "Dump: success — verified: NAME (DAT)", or "FLASH: failure —
// Device no response. (5 of 32 blocks programmed)". It words the judgement
// of the outcome, the one the command line takes its exit code from.
#pragma once

#include "operations/judgement.h"

#include <QLabel>

class RunSummary : public QLabel {
    Q_OBJECT
  public:
    explicit RunSummary(QWidget *parent = nullptr);

    // The end of a transfer or update named `operation` (a button's text).
    void show_outcome(const QString &operation, const Outcome &outcome);
    // The end of Info: what its report found, or why there is none.
    void show_info(const QString &operation, const Outcome &outcome);
    // A run of `operation` goes on.
    void show_running(const QString &operation);

  protected:
    // A summary longer than the line goes on to the next one, never cut:
    // the line keeps the height of all its lines at the width it is given
    // (the window grows rather than squeeze the console), and never widens
    // the window.
    void resizeEvent(QResizeEvent *event) override;

  private:
    enum class Tone { Good, Doubtful, Bad, Neutral };
    void fit();
    void say(Tone tone, const QString &text);
    // Why a run failed, in the same words for every operation.
    static QString reason_words(const Outcome &outcome);
};
