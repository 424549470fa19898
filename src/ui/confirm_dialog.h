// The one question the panel asks the user (the operations otherwise report
// only to the console), behind a function so that tests can answer it: an
// answer queued with set_next_confirmation is returned instead of asking.
#pragma once

#include <QString>

class QWidget;

// A warning with Yes and No; true for Yes.
bool confirm(QWidget *parent, const QString &title, const QString &text);

// Queues the answer of the next confirmation.
void set_next_confirmation(bool yes);
