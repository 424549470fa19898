// The firmware update worker: brings the reader's own firmware up to the
// image the program carries, through the bootloader command set. Every step
// is reported as a console line (show); the run cannot be cancelled.
#pragma once

#include "operations/ReaderThread.h"
#include "operations/run_questions.h"

#include <QString>

#include <atomic>
#include <climits>
#include <cstdint>

class UpFWThread : public ReaderThread {
    Q_OBJECT
  public:
    using ReaderThread::ReaderThread;

    // Starts a run that asks `ask` (when given) once it knows the reader
    // takes the image, before the reader restarts into its bootloader.
    void start_update(UpdateAnswerFn ask);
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
    UpdateAnswerFn ask_; // written only while the thread is not running
    void say(const QString &line) override { emit show(line); }
    void report_progress(int ile, int max) override { emit set_progress(ile, max); }
    void report_result(int err) override { emit error(err); }
    // Sends the restart, noting when the reader is taken to be back.
    void restart_reader(uint8_t flags);

    // On the setup's clock; read on the window's thread.
    std::atomic<int64_t> restart_ends_us_{INT64_MIN};
};
