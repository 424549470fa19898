// The firmware update worker: brings the reader's own firmware up to the
// image the program carries, through the bootloader command set. Every step
// is reported as a console line (show); the run cannot be cancelled.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>

class UpFWThread : public QThread {
    Q_OBJECT
  public:
    using QThread::QThread;

  signals:
    // One console line.
    void show(const QString &text);
    // Progress `ile` out of `max`: banks looked at, out of 20.
    void set_progress(int ile, int max);
    // The run's result, its last signal: 1 success, 0 failure.
    void error(int err);

  public slots:
    // Nothing is connected to it and the run never reads the flag: a
    // half-written firmware is worse than waiting for the end.
    void canceled();

  protected:
    void run() override;

  private:
    std::atomic<bool> cancel_requested{false};

    // The endings of a run; each is its last act.
    void fail(const QString &message = QString());
    void no_update();
    void write_failure(int bank);
    void succeed();
};
