// What a run that did all its work says about its data when that data is
// in doubt, or a file beside it is missing: worded once, for the window's
// summary and for the console line that the runner gives such a run before
// its result, so that the two never contradict each other. The texts keep
// the summary's translation context.
#pragma once

#include "operations/judgement.h"

#include <QCoreApplication>
#include <QString>

class OutcomeWords {
    Q_DECLARE_TR_FUNCTIONS(RunSummary)
  public:
    // The words after a successful run's "success" or "completed" (empty
    // when there is nothing more to say).
    static QString detail(const Outcome &outcome, const Judgement &judgement);
    // The console line of a run judged suspect or not written; empty for
    // any other.
    static QString ending_line(const Outcome &outcome);
};
