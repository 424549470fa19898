// The operations panel's log: every message of every operation is appended
// here as a paragraph. It is never cleared.
#pragma once

#include <QTextEdit>

class Console : public QTextEdit {
    Q_OBJECT
  public:
    explicit Console(QWidget *parent = nullptr);

    // Closes a report: a horizontal rule and an empty line.
    void append_separator();
};
