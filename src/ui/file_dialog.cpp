#include "ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

// A queued answer that takes the dialog's suggestion; no file name holds a
// NUL character.
const QString kSuggestion = QChar(0) + QStringLiteral("suggested");

// Where the next dialog opens: the folder of the last file chosen.
QString &last_folder()
{
    static QString folder = QStringLiteral(".");
    return folder;
}

QString remember_folder(const QString &chosen)
{
    if (!chosen.isEmpty())
        last_folder() = QFileInfo(chosen).absolutePath();
    return chosen;
}

// The answer that stands in for the dialog, if any: a held answer first.
bool take_answer(QString *name)
{
    if (held_answer()) {
        *name = *held_answer();
        // A held answer serves one dialog; a second one within the same holder's life goes on to
        // the queue or the real dialog.
        held_answer().reset();
        return true;
    }
    // False means no answer is waiting; a waiting empty name still returns true and acts as a
    // closed dialog.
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

void take_next_suggestion()
{
    queued_answers().enqueue(kSuggestion);
}

FileDialogAnswer::FileDialogAnswer(const QString &name)
{
    // All holders share one slot, so their lifetimes must not overlap.
    held_answer() = name;
}

FileDialogAnswer::~FileDialogAnswer()
{
    held_answer().reset();
}

QString dialog_folder()
{
    return last_folder();
}

QString save_file_name(QWidget *parent, const QString &caption, const QString &filter,
                       const QString &name, const QString &suffix)
{
    QString chosen;
    if (take_answer(&chosen)) {
        if (chosen == kSuggestion)
            chosen = QDir::toNativeSeparators(QDir(last_folder()).filePath(name));
        const QFileInfo info(chosen);
        if (!chosen.isEmpty() && !suffix.isEmpty() && info.suffix().isEmpty() && !info.isDir())
            chosen += QLatin1Char('.') + suffix;
        return remember_folder(chosen);
    }
    QFileDialog dialog(parent, caption, last_folder(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds it before it asks about replacing a file.
    dialog.setDefaultSuffix(suffix);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Written as the system writes paths: the console names the file.
    return remember_folder(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

QString open_file_name(QWidget *parent, const QString &caption, const QString &filter)
{
    QString chosen;
    if (take_answer(&chosen))
        return remember_folder(chosen);
    return remember_folder(QDir::toNativeSeparators(
        QFileDialog::getOpenFileName(parent, caption, last_folder(), filter)));
}
