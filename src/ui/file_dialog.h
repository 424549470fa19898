// The operations' file dialogs, behind two functions so that tests can answer
// them: an answer queued with set_next_file_name is returned by the next
// dialog instead of showing it.
#pragma once

#include <QString>

class QWidget;

// The toolkit's save-file dialog (asks before replacing a file); an empty
// result when the user closes it without a choice. Both dialogs give the name
// with the system's own separators (C:\dumps\game.ws on Windows).
QString save_file_name(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter);
// The toolkit's open-file dialog (existing files only); empty when closed.
QString open_file_name(QWidget *parent, const QString &caption, const QString &dir,
                       const QString &filter);

// Queues the answer of the next dialog; an empty name stands for a dialog the
// user closed without a choice.
void set_next_file_name(const QString &name);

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
