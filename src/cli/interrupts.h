// Ctrl-C and SIGTERM (on Windows: Ctrl-C, Ctrl-Break and closing the
// console) turned into a Qt signal on the main thread, so a run is cancelled
// the way the window's Cancel does it, between blocks. One implementation per
// system: interrupts.cpp (POSIX signals), interrupts_windows.cpp.
#pragma once

#include "cli/exit_codes.h"

#include <QObject>

class QSocketNotifier;

class Interrupts : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; once per process.
    Interrupts();
    ~Interrupts() override;

    // How a run that one ended ends: Interrupted, or Terminated once a
    // SIGTERM came; `ending` itself when none came.
    Ending ending_after(Ending ending) const;

    // A signal (or console event) came, taken on the main thread.
    void received(bool terminate);

  signals:
    void interrupted();

  private:
    QSocketNotifier *notifier_ = nullptr; // POSIX: wakes the main thread
    bool interrupted_ = false;
    bool terminated_ = false;
};
