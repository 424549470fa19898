// The operations' file dialogs, behind two functions so that tests can answer
// them: an answer queued with set_next_file_name is returned by the next
// dialog instead of showing it. Every dialog opens in the folder last chosen
// in one of them while the program runs (at first the folder it was started
// from); nothing of it is kept when the program ends.
#pragma once

#include <QString>

class QWidget;

// The toolkit's save-file dialog (asks before replacing a file), with
// `name` (a file name, no folder) suggested; `suffix` (without its dot) is
// added to a name given without one, so that the dialog's question is about
// the file that will be written. An empty result when the user closes it
// without a choice. Both dialogs give the name with the system's own
// separators (C:\dumps\game.ws on Windows).
QString save_file_name(QWidget *parent, const QString &caption, const QString &filter,
                       const QString &name = QString(), const QString &suffix = QString());
// The toolkit's open-file dialog (existing files only); empty when closed.
QString open_file_name(QWidget *parent, const QString &caption, const QString &filter);

// The folder the next dialog opens in.
QString dialog_folder();

// Queues the answer of the next dialog; an empty name stands for a dialog the
// user closed without a choice. A save dialog's answer without a suffix gets
// the dialog's, as the dialog adds it.
void set_next_file_name(const QString &name);
// Queues, for the next save dialog, the answer of a user who takes the name
// it suggests, in the folder it opens in.
void take_next_suggestion();

// While it lives, the next file dialog returns `name` without showing, ahead
// of any queued answer: a file dropped on the window takes the same way as
// one chosen in the dialog. An answer no dialog took is forgotten with it.
class FileDialogAnswer {
  public:
    explicit FileDialogAnswer(const QString &name);
    ~FileDialogAnswer();
    FileDialogAnswer(const FileDialogAnswer &) = delete;
    FileDialogAnswer &operator=(const FileDialogAnswer &) = delete;
};
