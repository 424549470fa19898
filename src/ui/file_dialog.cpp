#include "file_dialog.h"

#include <QFileDialog>
#include <QQueue>

namespace {
// Only the GUI thread opens dialogs, so no lock.
QQueue<QString> &queued_answers()
{
    static QQueue<QString> answers;
    return answers;
}
} // namespace

void set_next_file_name(const QString &name)
{
    queued_answers().enqueue(name);
}

QString save_file_name(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    if (!queued_answers().isEmpty())
        return queued_answers().dequeue();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString open_file_name(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter)
{
    if (!queued_answers().isEmpty())
        return queued_answers().dequeue();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}
