// Info's reader work (find, initialise, detect the chip, read the header) on
// a thread of its own, so that a reader that stops answering holds this
// thread and never its front end's. Its lines and its outcome are worded
// here; the front end shows them.
#pragma once

#include "operations/ReaderThread.h"

class InfoThread : public ReaderThread {
    Q_OBJECT
  public:
    using ReaderThread::ReaderThread;

    // Only reads, and keeps what it read to itself: a held Info is left to
    // end on its own.
    bool may_be_left() const override { return true; }

  signals:
    // One console line of the report.
    void log(const QString &text);
    // The run has ended: its lines are out and its outcome is complete
    // (`outcome().cartridge` holds what it read). From the reader watch
    // when a call is held past the time limit; the thread then goes on
    // waiting for it.
    void ended();

  protected:
    void run() override;

  private:
    void reader_held() override { fail(Reason::NotAnswering); }
    void say(const QString &line) override { emit log(line); }
    void report_result(int) override { emit ended(); }
};
