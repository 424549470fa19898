// One line under the progress bar that says how the last run ended, in
// words and in colour (the words alone say it all): the operation, success,
// completed with a doubt, cancelled or failure, and what matters most about
// it, e.g. "Dump: success — verified: NAME (DAT)", or "FLASH: failure —
// Device no response. (5 of 32 blocks programmed)".
#pragma once

#include "operations/cartridge_report.h"
#include "operations/outcome.h"

#include <QLabel>

class RunSummary : public QLabel {
    Q_OBJECT
  public:
    explicit RunSummary(QWidget *parent = nullptr);

    // The end of a transfer or update named `operation` (a button's text).
    void show_outcome(const QString &operation, const Outcome &outcome);
    // The end of Info: a report, or why there is none (`why`, the console's
    // line).
    void show_info(const QString &operation, ReportStatus status, const CartridgeReport &report,
                   const QString &why);
    // A size as the summary words it: "8 MB", "512 KB".
    static QString size_text(uint64_t bytes);

  protected:
    // A summary longer than the line is cut with an ellipsis (the tool tip
    // holds it whole), so it never widens the window.
    void resizeEvent(QResizeEvent *event) override;

  private:
    enum class Tone { Good, Doubtful, Bad };
    QString full_;
    void fit();
    void say(Tone tone, const QString &text);
    // The words after a successful run's "success" or "completed".
    static QString detail(const Outcome &outcome, Doubt doubt);
};
