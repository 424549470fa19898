// A thread that runs one operation on a reader: the reader session of its
// run, the outcome the run ended with, whether the run is held in a call to
// a reader that stopped answering, and the endings of a run, written once
// for the transfer workers, the firmware update and Info.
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
    // Whether the run, held now, may be left to end on its own: it has only
    // read the reader so far and holds nothing of its front end's (Info, a
    // dump still reading the header). A run that may have written, or uses
    // its front end's DATs, is waited for.
    virtual bool may_be_left() const { return false; }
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

    // The endings of a run; each is its run's last act, and a run ends once:
    // from its own thread, or from the reader watch while a reader call is
    // still held (the later ending of the run itself is then dropped).
    // Failure: the message (if any) and the advice after it (if any),
    // progress 1 of 1, result 0; a reader past its time limit is the reason,
    // whatever else went wrong after it.
    void fail(Reason reason, const QString &message = QString(), const QString &advice = QString());
    // Success: the message (if any), progress `total` of `total`, result 1.
    void succeed(const QString &message = QString(), int total = 1);
    // The ending of a run the user called off at a question before it began:
    // the result alone, nothing said (the front end shows nothing of it).
    void call_off();
    // The reader watch has given up on a held call of this run.
    bool not_answering();

    // How the endings reach the front end: each worker class emits its own
    // signals (a console line, progress, the result).
    virtual void say(const QString & /*line*/) {}
    virtual void report_progress(int /*ile*/, int /*max*/) {}
    virtual void report_result(int /*err*/) {}
    // Said by a failure ending (for `reason`) after its reason and advice:
    // what became of the run's files and the cartridge.
    virtual QStringList failure_aftermath(Reason /*reason*/) { return {}; }

  private:
    bool claim_ending();

    ReaderSetup setup_;
    std::unique_ptr<ReaderSession> session_;
    std::atomic<bool> held_{false};
    std::atomic<char> held_drive_{0};
    std::atomic<bool> ended_{false};
    // Dropped by the run's own thread or by the reader watch's.
    std::mutex note_mutex_;
    UnfinishedRuns::Note note_;
};
