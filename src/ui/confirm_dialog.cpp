/*
 * Answers a yes/no question from a first-in, first-out queue while it holds answers, and from a
 * modal warning box otherwise.
 */
#include "confirm_dialog.h"

#include <QMessageBox>
#include <QQueue>

namespace {
// Only the GUI thread asks, so no lock.
QQueue<bool> &queuedAnswers()
{
    static QQueue<bool> answers;
    return answers;
}
} // namespace

void set_next_confirmation(bool yes)
{
    queuedAnswers().enqueue(yes);
}

bool confirm(QWidget *parent, const QString &title, const QString &text)
{
    if (!queuedAnswers().isEmpty())
        return queuedAnswers().dequeue();
    // No is the default button, and closing the box also counts as No.
    return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}
