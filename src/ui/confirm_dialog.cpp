/*
 * Puts a yes/no question or a choice among buttons to the user in a modal message box, unless an
 * answer was queued beforehand. Each kind of question has its own first-in, first-out queue, so an
 * answer for one never satisfies the other. The question's text is recorded before the queue is
 * looked at, so it can be read back either way.
 */
#include "ui/confirm_dialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

namespace {
// Only the GUI thread asks, so no lock.
QQueue<bool> &queuedAnswers()
{
    static QQueue<bool> answers;
    return answers;
}
QQueue<int> &queuedChoices()
{
    static QQueue<int> choices;
    return choices;
}
QString &lastQuestion()
{
    static QString text;
    return text;
}
} // namespace

void set_next_confirmation(bool yes)
{
    queuedAnswers().enqueue(yes);
}

bool confirm(QWidget *parent, const QString &title, const QString &text)
{
    lastQuestion() = text;
    if (!queuedAnswers().isEmpty())
        return queuedAnswers().dequeue();
    return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void set_next_choice(int answer)
{
    queuedChoices().enqueue(answer);
}

int choose(QWidget *parent, const QString &title, const QString &text, const QStringList &answers)
{
    lastQuestion() = text;
    if (!queuedChoices().isEmpty())
        return queuedChoices().dequeue();
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QList<QPushButton *> buttons;
    for (const QString &answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    box.setDefaultButton(buttons.first());
    box.setEscapeButton(buttons.last());
    box.exec();
    // If the clicked button is not in the list, indexOf gives -1, which becomes the last answer:
    // index 2 of three.
    const int chosen = int(buttons.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    return chosen < 0 ? int(answers.size()) - 1 : chosen;
}

QString last_question()
{
    return lastQuestion();
}
