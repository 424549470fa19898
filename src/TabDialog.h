// The main window: a tab widget with the operations panel ("WSC") and the
// About page. Closing it, or pressing Escape, ends the program, except while
// an operation runs: ending the process under a half-erased cartridge is
// worse than a refused close.
#pragma once

#include <QDialog>

class QTabWidget;
class TabWSC;

class TabDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TabDialog(QWidget *parent = nullptr);

  public slots:
    // Escape and the close button both come here.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    QTabWidget *tabWidget;
    TabWSC *wscTab;

    // True (and says so on the console) while an operation runs.
    bool refuse_close();
};
