// What the four transfer workers (dump, save read, save write, flash) share:
// the signals the panel listens to, the cancel flag, and the endings of a run.
// Each worker's run() is the operation itself, written in its own class so
// that its texts translate in that class's context.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>

class TransferWorker : public QThread {
    Q_OBJECT
  public:
    using QThread::QThread;

  signals:
    // One piece of console text.
    void log(const QString &text);
    // Progress `ile` out of `max`, in one unit per phase.
    void set_progress(int ile, int max);
    // The run's result, its last signal: 1 success, 0 failure.
    void error(int err);

  public slots:
    // Raised on the GUI thread; the run looks at it between blocks.
    void canceled();

  protected:
    // Cleared at the start of every run so an old cancel does not carry over.
    std::atomic<bool> cancel_requested{false};

    void begin_run() { cancel_requested = false; }
    // Finds the reader and initialises it; on failure takes the failure
    // ending with the matching message.
    bool reach_reader(const QString &not_found, const QString &init_error);
    // After a block: reports `done` of `total`. False when a cancel was
    // requested; the caller then takes the failure ending without a message.
    bool block_done(int done, int total);
    // Failure ending: the message (if any), progress 1 of 1, result 0.
    void fail(const QString &message = QString());
    // Success ending: progress 1 of 1, result 1.
    void succeed();
};
