// The questions the panel asks the user (the operations otherwise report
// only to the console), behind functions so that tests can answer them: an
// answer queued with set_next_confirmation or set_next_choice is returned
// instead of asking.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A warning with Yes and No; true for Yes.
bool confirm(QWidget *parent, const QString &title, const QString &text);

// Queues the answer of the next confirmation.
void set_next_confirmation(bool yes);

// A question with one button per answer, the last one the way out (Escape
// and closing the box choose it); the index of the answer.
int choose(QWidget *parent, const QString &title, const QString &text, const QStringList &answers);

// Queues the answer (an index) of the next choice.
void set_next_choice(int answer);

// The text of the last question asked, answered from the queue or by the user.
QString last_question();
