// The operations panel's log: every message of every operation is appended
// here as a paragraph. It is never cleared. Its context menu can copy the
// whole log or save it as a plain-text file, to be kept or attached to a
// question.
#pragma once

#include <QTextEdit>

class QMenu;

class Console : public QTextEdit {
    Q_OBJECT
  public:
    explicit Console(QWidget *parent = nullptr);

    // Closes a report: a horizontal rule and an empty line.
    void append_separator();

    // The log as plain text, one line per line shown; a rule is a line of
    // dashes.
    QString plain_text() const;
    // The standard menu with Copy all and Save as... added; the caller owns it.
    QMenu *create_context_menu(const QPoint &position);

  public slots:
    void copy_all();
    // Asks for a file (through the operations' file-dialog seam) and writes
    // the log to it as UTF-8 text; says on the console where it went.
    void save_as();

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
