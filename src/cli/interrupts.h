// Ctrl-C and SIGTERM turned into a Qt signal on the main thread, so a run is
// cancelled the way the window's Cancel does it, between blocks.
#pragma once

#include <QObject>

class QSocketNotifier;

class Interrupts : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers for SIGINT and SIGTERM; once per process.
    Interrupts();
    ~Interrupts() override;

  signals:
    void interrupted();

  private:
    QSocketNotifier *notifier_ = nullptr;
};
