// A thread that runs one operation on a reader: the reader session of its
// run, the outcome the run ended with, and whether the run is held in a call
// to a reader that stopped answering. The transfer workers, Info and the
// firmware update are such threads.
#pragma once

#include "device/reader_session.h"
#include "operations/outcome.h"
#include "operations/unfinished_runs.h"

#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

class ReaderThread : public QThread {
    Q_OBJECT
  public:
    // Every run opens its session with `setup`.
    explicit ReaderThread(const ReaderSetup &setup, QObject *parent = nullptr);
    ~ReaderThread() override;

    // The last run's outcome, complete once the run reported its result.
    const Outcome &outcome() const { return outcome_; }
    // The run waits in a call to a reader that stopped answering (it may
    // never return); false once a new run starts.
    bool held_by_reader() const { return held_.load(); }
    // The drive letter of the reader it is held by (0 when not held).
    char held_drive() const { return held_drive_.load(); }
    const ReaderSetup &setup() const { return setup_; }

  protected:
    // The run's own session: opened when the thread starts, closed (the
    // reader let go) when it ends.
    ReaderSession &session() { return *session_; }
    Outcome outcome_;
    // Called on the session's watch thread when a reader call has been held
    // past the time limit.
    virtual void reader_held() {}
    // Before the run's first write to the cartridge or the reader: notes
    // `operation` with the reader and its files in the data folder
    // (unfinished_runs.h), once per run. The note goes when the run ends.
    void note_unfinished(const QString &operation, const QString &file,
                         const QString &backup = QString());
    // The run has ended as the program sees it: its note goes.
    void forget_unfinished();

  private:
    ReaderSetup setup_;
    std::unique_ptr<ReaderSession> session_;
    std::atomic<bool> held_{false};
    std::atomic<char> held_drive_{0};
    // Dropped by the run's own thread or by the reader watch's.
    std::mutex note_mutex_;
    UnfinishedRuns::Note note_;
};
