// The firmware update worker: brings the reader's own firmware up to the
// image the program carries, through the bootloader command set. Every step
// is reported as a console line (show); the run cannot be cancelled.
#pragma once

#include "operations/ReaderThread.h"

#include <QString>

#include <atomic>
#include <climits>
#include <cstdint>

class UpFWThread : public ReaderThread {
    Q_OBJECT
  public:
    using ReaderThread::ReaderThread;

    // The reader is still restarting after the run restarted it: for as
    // long as the run itself waits for a restart, from the restart on.
    bool reader_restarting() const;

  signals:
    // One console line.
    void show(const QString &text);
    // Progress `ile` out of `max`: banks looked at, out of 20.
    void set_progress(int ile, int max);
    // The run's result, its last signal: 1 success, 0 failure.
    void error(int err);

  protected:
    void run() override;

  private:
    // The endings of a run; each is its last act.
    void fail(Reason reason, const QString &message = QString(), const QString &advice = QString());
    void no_update();
    void write_failure(int bank);
    void succeed();
    // Sends the restart, noting when the reader is taken to be back.
    void restart_reader(uint8_t flags);

    // On the setup's clock; read on the window's thread.
    std::atomic<int64_t> restart_ends_us_{INT64_MIN};
};
