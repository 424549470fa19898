#include "ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QQueue>

#include <optional>

namespace {
// Only the GUI thread opens dialogs, so no lock.
QQueue<QString> &queued_answers()
{
    static QQueue<QString> answers;
    return answers;
}

std::optional<QString> &held_answer()
{
    static std::optional<QString> answer;
    return answer;
}

// The answer that stands in for the dialog, if any: a held answer first.
bool take_answer(QString *name)
{
    if (held_answer()) {
        *name = *held_answer();
        held_answer().reset();
        return true;
    }
    if (queued_answers().isEmpty())
        return false;
    *name = queued_answers().dequeue();
    return true;
}
} // namespace

void set_next_file_name(const QString &name)
{
    queued_answers().enqueue(name);
}

FileDialogAnswer::FileDialogAnswer(const QString &name)
{
    held_answer() = name;
}

FileDialogAnswer::~FileDialogAnswer()
{
    held_answer().reset();
}

QString save_file_name(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    QString name;
    if (take_answer(&name))
        return name;
    // Written as the system writes paths: the console names the file.
    return QDir::toNativeSeparators(QFileDialog::getSaveFileName(parent, caption, dir, filter));
}

QString open_file_name(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    QString name;
    if (take_answer(&name))
        return name;
    return QDir::toNativeSeparators(QFileDialog::getOpenFileName(parent, caption, dir, filter));
}
