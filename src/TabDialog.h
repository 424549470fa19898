// The main window: a tab widget with the operations panel ("WSC") and the
// About page. Closing it, or pressing Escape, ends the program.
#pragma once

#include <QDialog>

class QTabWidget;

class TabDialog : public QDialog {
    Q_OBJECT
public:
    explicit TabDialog(QWidget *parent = nullptr);

private:
    QTabWidget *tabWidget;
};
