// Run control for one front end, the window or the command line: it owns
// the workers (one per operation, restarted for every run) and the status
// reads of the reader line, runs one operation at a time, and reports each
// run's console texts, progress and result as its worker does, then its
// outcome. A run takes one reader session from its start to its end; what
// the run needs to ask on the way (the dump's size) the front end answers
// through a callback (the dump's size, FLASH before its erase, the update
// before the reader restarts). A reader that stops answering inside a call ends the
// run after the time limit; a run held so that has written nothing (Info, a
// dump still reading the header) is left to end on its own, and until its
// call returns every operation is refused with the not-answering lines
// instead of queueing commands behind the held ones.
#pragma once

#include "operations/dump_size.h"
#include "operations/outcome.h"
#include "operations/reader_listing.h"
#include "operations/request.h"
#include "operations/run_phase.h"
#include "operations/run_questions.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class ReaderThread;

// The six operations, in the order of the window's buttons.
enum class Operation { Info, Dump, ReadSave, Flash, WriteSave, Update };

class OperationRunner : public QObject {
    Q_OBJECT
  public:
    // Its runs and status reads reach readers as `setup` says.
    explicit OperationRunner(const ReaderSetup &setup, QObject *parent = nullptr);
    // Ends what runs as closing the window does: Info is waited for as long
    // as a whole Info takes, a transfer is cancelled and waited for (its
    // output discarded), the firmware update is waited for; a run held by a
    // reader that stopped answering is left to end on its own.
    ~OperationRunner() override;

    const ReaderSetup &setup() const { return setup_; }

    // How the front end answers a dump's size question (on the runner's
    // thread; the run waits). Without one a dump goes as asked.
    void answer_dump_size_with(std::function<int32_t(const DumpSizeQuestion &)> answer);
    // How it answers FLASH's question before the erase, and the update's
    // before the reader restarts, the same way. Without one the run goes
    // on without asking; a run stopped while it waits (Cancel, the runner
    // going) takes the answer that changes nothing.
    void answer_flash_with(std::function<FlashAnswer(const FlashQuestion &)> answer);
    void answer_update_with(std::function<bool(const UpdateQuestion &)> answer);

    // Starts `operation` with `request`. A transfer's start line (the
    // operation and its file) is reported first, once the run says
    // anything. While a held call keeps a reader, the operation is refused
    // with the not-answering lines and its ending; false then.
    bool start(Operation operation, const OperationRequest &request = OperationRequest());
    // While a held call keeps a reader, refuses `operation` as start() does
    // (its lines and ending reported) and returns true; a front end asks
    // before it asks the user anything for the operation.
    bool refuse_while_held(Operation operation);
    // Cancels a running transfer after its block in progress (a question
    // being asked is answered "stop"); the firmware update cannot be.
    void cancel();

    // A run's thread is running (a run left behind is not counted).
    bool busy() const;
    // The firmware update runs and its reader answers.
    bool updating() const;
    // A run of this runner is held by the reader at drive `letter`.
    bool holds_reader(char letter);
    // A run goes on, or one has ended while its thread is still held in a
    // reader call: no new run starts until it returns.
    bool running() const;

    // The status line's look at the readers on `drives`: on a thread of its
    // own, so a reader that does not answer holds that thread and nothing
    // else. It reads their identification blocks when `read`, or when the
    // lock of a reader's drive shows another holder than `shown_in_use`
    // says (tried, nothing read); `done` then gets the readers on the
    // runner's thread (if it is still there).
    void look_at_readers(const std::vector<RemovableDrive> &drives, bool read,
                         std::vector<char> shown_in_use,
                         std::function<void(std::vector<AttachedReader>)> done);
    // A look is under way.
    bool identifying() const;
    // It has gone on past the reader time limit: a reader that stopped
    // answering holds it, and it holds that reader.
    bool identification_held() const;
    // The firmware update restarted its reader, which is not back yet (for
    // as long as the update itself waits for the restart).
    bool reader_restarting() const;

    // The console line that starts `operation` with `request` (the
    // operation's name and the file, two lines); empty for those that have
    // none.
    static QString start_line(Operation operation, const OperationRequest &request);
    // The result line a worker's result code ends a run with.
    static QString result_line(int err);

  signals:
    // The running worker's console text, progress, phase and result, as it
    // reports them (the start line first).
    void log(const QString &text);
    void set_progress(int ile, int max);
    void phase_started(RunPhase phase);
    // A transfer's or the update's result: 1 success, 0 failure.
    void error(int err);
    // The run has ended, after its last text and result.
    void finished(Operation operation, const Outcome &outcome);
    // No run holds a thread any more: the next may start.
    void ready();

  private:
    ReaderThread *worker(Operation operation) const;
    ReaderThread *make_worker(Operation operation);
    // The running worker's signals pass through here.
    void forward_log(const QString &text);
    void forward_progress(int ile, int max);
    void forward_phase(RunPhase phase);
    void worker_ended(Operation operation, int err);
    void thread_finished();
    void flush_start_line();
    // A held run that may be left: let go, and a new worker in its place.
    void leave_held(Operation operation);
    void forget_ended_held_threads();
    // Asks the dump's size question of `runner`'s front end, from a run's
    // thread; 0 once `stop` is raised.
    static int32_t ask_dump_size(const QPointer<OperationRunner> &runner,
                                 const std::shared_ptr<std::atomic<bool>> &stop,
                                 const DumpSizeQuestion &question);
    // The same for FLASH's and the update's questions: Cancel and No once
    // `stop` is raised.
    static FlashAnswer ask_flash(const QPointer<OperationRunner> &runner,
                                 const std::shared_ptr<std::atomic<bool>> &stop,
                                 const FlashQuestion &question);
    static bool ask_update(const QPointer<OperationRunner> &runner,
                           const std::shared_ptr<std::atomic<bool>> &stop,
                           const UpdateQuestion &question);

    ReaderSetup setup_;
    std::array<ReaderThread *, 6> workers_{};
    // Runs left behind in a call to a reader that stopped answering; each
    // still holds its reader until the call returns.
    std::vector<QPointer<ReaderThread>> left_;
    Operation current_ = Operation::Info;
    // The current run has not reported its ending yet.
    bool run_going_ = false;
    // Its start line, said before the first thing the run reports.
    QString pending_start_;
    // The current run ended while its thread is still held in a reader call.
    bool held_run_ = false;
    std::function<int32_t(const DumpSizeQuestion &)> answer_dump_size_;
    std::function<FlashAnswer(const FlashQuestion &)> answer_flash_;
    std::function<bool(const UpdateQuestion &)> answer_update_;
    // Raised by cancel() and the destructor: a question being waited for is
    // answered "stop".
    std::shared_ptr<std::atomic<bool>> stop_asking_ = std::make_shared<std::atomic<bool>>(false);

    std::shared_future<void> identifying_; // ready once the last identification returned
    std::chrono::steady_clock::time_point identify_started_;
};
