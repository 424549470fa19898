// The main window: a tab widget with the operations panel ("WSC") and the
// About page. Closing it, or pressing Escape, ends the program; while an
// operation runs only once the user confirms, since a cartridge being
// written may be left half-written (and a reader that stopped answering
// must not keep the window open for ever). A firmware update, which cannot
// be cancelled, keeps the window until it ends or its reader stops answering.
// Escape, easily pressed by chance, also asks once something has run, since
// the console (the session's only log) goes with the window; Enter presses
// only a button that has the focus, never one elsewhere in the window.
#pragma once

#include "ui/TabWSC.h"

#include <QDialog>

class QTabWidget;

class TabDialog : public QDialog {
    Q_OBJECT
  public:
    // The operations reach readers as `setup` says.
    explicit TabDialog(const ReaderSetup &setup = native_reader_setup(), QWidget *parent = nullptr);

  public slots:
    // Escape and the close button both come here (QDialog's close event
    // calls it), so the user is asked once.
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    QTabWidget *tabWidget;
    TabWSC *wscTab;

    // True while an operation runs and the user does not confirm the close;
    // on a confirmation the running transfer is cancelled.
    bool refuse_close();
};
