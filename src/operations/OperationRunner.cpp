#include "operations/OperationRunner.h"

#include "maintenance/UpFWThread.h"
#include "operations/InfoThread.h"
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "operations/outcome_words.h"
#include "operations/run_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <thread>

namespace {

// How often closing looks whether the worker it waits for is held by a
// reader that stopped answering.
constexpr unsigned long kCloseWaitStepMs = 250;
// How long closing waits for Info: longer than a whole Info takes on a
// reader that answers.
constexpr unsigned long kInfoCloseWaitMs = 2000;
// How long closing waits for an identification still being read.
constexpr std::chrono::milliseconds kIdentifyingWait{1000};
// How often a run waiting for an answer looks whether it was stopped.
constexpr std::chrono::milliseconds kAnswerPoll{50};

// A worker's thread held in a call to a reader that stopped answering may
// never return, and deleting a thread that runs aborts the program: it is
// let go and deletes itself if it ever ends (else the process ends with
// it). Once it returns it reaches nothing of the runner's: after the time
// limit every reader call of its session fails at once, and a run left
// behind has written nothing and keeps its results to itself.
void let_go(ReaderThread *worker)
{
    worker->setParent(nullptr);
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (worker->isFinished())
        worker->deleteLater();
}

constexpr size_t index_of(Operation operation)
{
    return static_cast<size_t>(operation);
}

TransferWorker *transfer(ReaderThread *worker)
{
    return qobject_cast<TransferWorker *>(worker);
}

// Asks the front end on the runner's thread (`ask` runs there) while the
// run's thread waits; gives up with `stopped` when `stop` is raised
// meanwhile (Cancel, the window closing).
template <typename Answer>
Answer ask_front_end(const std::shared_ptr<std::atomic<bool>> &stop, Answer stopped,
                     std::function<Answer()> ask)
{
    auto answer = std::make_shared<std::promise<Answer>>();
    std::future<Answer> answered = answer->get_future();
    // A run that gave up before its question came up asks nothing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [answer, ask, stop, stopped] { answer->set_value(stop->load() ? stopped : ask()); },
        Qt::QueuedConnection);
    while (answered.wait_for(kAnswerPoll) != std::future_status::ready)
        if (stop->load())
            return stopped;
    return stop->load() ? stopped : answered.get();
}

} // namespace

OperationRunner::OperationRunner(const ReaderSetup &setup, QObject *parent)
    : QObject(parent), setup_(setup)
{
    for (Operation operation : {Operation::Info, Operation::Dump, Operation::ReadSave,
                                Operation::Flash, Operation::WriteSave, Operation::Update})
        workers_[index_of(operation)] = make_worker(operation);
}

OperationRunner::~OperationRunner()
{
    // Info only reads: one that takes longer than Info ever takes is left
    // to end on its own, without waiting for the time limit.
    ReaderThread *info = worker(Operation::Info);
    if (!info->wait(kInfoCloseWaitMs))
        let_go(info);
    // A run going on ends the usual way, at its next block (its output
    // discarded); it is waited for, since it uses its front end's DATs.
    // Only a thread the reader's time limit gave up on is not.
    cancel();
    for (ReaderThread *w : workers_) {
        if (w == info)
            continue;
        while (!w->wait(kCloseWaitStepMs)) {
            if (w->held_by_reader()) {
                let_go(w);
                break;
            }
        }
    }
    // A read held by a reader that does not answer may never return; its
    // thread then ends with the process, and its result goes nowhere.
    if (identifying_.valid())
        identifying_.wait_for(kIdentifyingWait);
}

ReaderThread *OperationRunner::worker(Operation operation) const
{
    return workers_[index_of(operation)];
}

ReaderThread *OperationRunner::make_worker(Operation operation)
{
    ReaderThread *created = nullptr;
    switch (operation) {
    case Operation::Info: {
        auto *info = new InfoThread(setup_, this);
        connect(info, &InfoThread::log, this, &OperationRunner::forward_log);
        connect(info, &InfoThread::ended, this, [this] { worker_ended(Operation::Info, 0); });
        created = info;
        break;
    }
    case Operation::Dump:
        created = new ReadROMThread(setup_, this);
        break;
    case Operation::ReadSave:
        created = new ReadRamThread(setup_, this);
        break;
    case Operation::Flash:
        created = new WriteFlashThread(setup_, this);
        break;
    case Operation::WriteSave:
        created = new WriteRamThread(setup_, this);
        break;
    case Operation::Update: {
        // The firmware update cannot be cancelled: cancel() does not reach it.
        auto *update = new UpFWThread(setup_, this);
        connect(update, &UpFWThread::show, this, &OperationRunner::forward_log);
        connect(update, &UpFWThread::set_progress, this, &OperationRunner::forward_progress);
        connect(update, &UpFWThread::error, this,
                [this](int err) { worker_ended(Operation::Update, err); });
        created = update;
        break;
    }
    }
    if (TransferWorker *t = transfer(created)) {
        connect(t, &TransferWorker::log, this, &OperationRunner::forward_log);
        connect(t, &TransferWorker::set_progress, this, &OperationRunner::forward_progress);
        connect(t, &TransferWorker::phase_started, this, &OperationRunner::forward_phase);
        connect(t, &TransferWorker::error, this,
                [this, operation](int err) { worker_ended(operation, err); });
    }
    connect(created, &QThread::finished, this, &OperationRunner::thread_finished);
    return created;
}

void OperationRunner::answer_dump_size_with(std::function<int32_t(const DumpSizeQuestion &)> answer)
{
    answer_dump_size_ = std::move(answer);
}

void OperationRunner::answer_flash_with(std::function<FlashAnswer(const FlashQuestion &)> answer)
{
    answer_flash_ = std::move(answer);
}

void OperationRunner::answer_update_with(std::function<bool(const UpdateQuestion &)> answer)
{
    answer_update_ = std::move(answer);
}

QString OperationRunner::start_line(Operation operation, const OperationRequest &request)
{
    const char *label = nullptr;
    switch (operation) {
    case Operation::Info:
    case Operation::Update:
        return QString();
    case Operation::Dump:
        label = QT_TRANSLATE_NOOP("TabWSC", "Reading data from ROM to file:");
        break;
    case Operation::ReadSave:
        label = QT_TRANSLATE_NOOP("TabWSC", "Reading save to file:");
        break;
    case Operation::Flash:
        // Comparing alone (the command line's verify) has no start line.
        if (!request.program)
            return QString();
        label = QT_TRANSLATE_NOOP("TabWSC", "Writing rom to cartridge from file:");
        break;
    case Operation::WriteSave:
        label = QT_TRANSLATE_NOOP("TabWSC", "Writing save to cartridge from file:");
        break;
    }
    return QCoreApplication::translate("TabWSC", label) + QLatin1Char('\n') + request.file;
}

QString OperationRunner::result_line(int err)
{
    if (err == 1)
        return QCoreApplication::translate("TabWSC", ">Success!");
    if (err == 0)
        return QCoreApplication::translate("TabWSC", ">Operation failure.");
    return QString();
}

bool OperationRunner::refuse_while_held(Operation operation)
{
    forget_ended_held_threads();
    if (left_.empty() && !identification_held())
        return false;
    const QString why = RunTexts::not_answering();
    emit log(why);
    emit log(RunTexts::still_held());
    Outcome held;
    held.reason = Reason::NotAnswering;
    held.reason_text = why;
    if (operation != Operation::Info)
        emit error(0);
    emit finished(operation, held);
    return true;
}

bool OperationRunner::start(Operation operation, const OperationRequest &request)
{
    if (refuse_while_held(operation))
        return false;
    ReaderThread *w = worker(operation);
    // A worker reports its result a moment before its thread ends, and a
    // start while it still runs would be ignored.
    w->wait();
    current_ = operation;
    run_going_ = true;
    held_run_ = false;
    pending_start_ = start_line(operation, request);
    stop_asking_ = std::make_shared<std::atomic<bool>>(false);
    const QPointer<OperationRunner> self(this);
    if (TransferWorker *t = transfer(w)) {
        OperationRequest r = request;
        if (operation == Operation::Dump && answer_dump_size_ && !r.size_from_header) {
            r.dump_size = [self, stop = stop_asking_](const DumpSizeQuestion &question) {
                return ask_dump_size(self, stop, question);
            };
        }
        if (operation == Operation::Flash && answer_flash_ && r.program) {
            r.flash_answer = [self, stop = stop_asking_](const FlashQuestion &question) {
                return ask_flash(self, stop, question);
            };
        }
        t->start_run(r);
    } else if (operation == Operation::Update) {
        UpdateAnswerFn ask;
        if (answer_update_)
            ask = [self, stop = stop_asking_](const UpdateQuestion &question) {
                return ask_update(self, stop, question);
            };
        static_cast<UpFWThread *>(w)->start_update(ask);
    } else {
        w->start(QThread::NormalPriority);
    }
    return true;
}

int32_t OperationRunner::ask_dump_size(const QPointer<OperationRunner> &runner,
                                       const std::shared_ptr<std::atomic<bool>> &stop,
                                       const DumpSizeQuestion &question)
{
    return ask_front_end<int32_t>(stop, 0, [runner, question] {
        return runner && runner->answer_dump_size_ ? runner->answer_dump_size_(question)
                                                   : question.chosen;
    });
}

FlashAnswer OperationRunner::ask_flash(const QPointer<OperationRunner> &runner,
                                       const std::shared_ptr<std::atomic<bool>> &stop,
                                       const FlashQuestion &question)
{
    return ask_front_end<FlashAnswer>(stop, FlashAnswer::Cancel, [runner, question] {
        return runner && runner->answer_flash_ ? runner->answer_flash_(question)
                                               : FlashAnswer::Cancel;
    });
}

bool OperationRunner::ask_update(const QPointer<OperationRunner> &runner,
                                 const std::shared_ptr<std::atomic<bool>> &stop,
                                 const UpdateQuestion &question)
{
    return ask_front_end<bool>(stop, false, [runner, question] {
        return runner && runner->answer_update_ && runner->answer_update_(question);
    });
}

void OperationRunner::cancel()
{
    stop_asking_->store(true);
    for (ReaderThread *w : workers_)
        if (TransferWorker *t = transfer(w))
            t->canceled();
}

void OperationRunner::flush_start_line()
{
    if (pending_start_.isEmpty())
        return;
    const QString line = pending_start_;
    pending_start_.clear();
    emit log(line);
}

void OperationRunner::forward_log(const QString &text)
{
    flush_start_line();
    emit log(text);
}

void OperationRunner::forward_progress(int ile, int max)
{
    flush_start_line();
    emit set_progress(ile, max);
}

void OperationRunner::forward_phase(RunPhase phase)
{
    flush_start_line();
    emit phase_started(phase);
}

void OperationRunner::worker_ended(Operation operation, int err)
{
    ReaderThread *w = worker(operation);
    const Outcome outcome = w->outcome();
    run_going_ = false;
    // A run ended by the reader's time limit while its call is still held:
    // one that has written nothing is left to end on its own; another keeps
    // the runner until its call returns.
    if (w->isRunning() && w->held_by_reader()) {
        if (w->may_be_left())
            leave_held(operation);
        else
            held_run_ = true;
    }
    if (outcome.called_off) {
        pending_start_.clear();
    } else {
        flush_start_line();
        if (operation != Operation::Info) {
            // A run whose data is in doubt says so before its result line,
            // as its summary does.
            const QString doubt = OutcomeWords::ending_line(outcome);
            if (!doubt.isEmpty())
                emit log(doubt);
            emit error(err);
        }
    }
    emit finished(operation, outcome);
    if (!running())
        emit ready();
}

void OperationRunner::thread_finished()
{
    if (!held_run_ || worker(current_)->isRunning())
        return;
    held_run_ = false;
    emit ready();
}

void OperationRunner::leave_held(Operation operation)
{
    ReaderThread *held = worker(operation);
    held->disconnect(this);
    let_go(held);
    left_.emplace_back(held);
    workers_[index_of(operation)] = make_worker(operation);
}

void OperationRunner::forget_ended_held_threads()
{
    left_.erase(std::remove_if(
                    left_.begin(), left_.end(),
                    [](const QPointer<ReaderThread> &t) { return t.isNull() || !t->isRunning(); }),
                left_.end());
}

bool OperationRunner::busy() const
{
    return std::any_of(workers_.begin(), workers_.end(),
                       [](const ReaderThread *w) { return w->isRunning(); });
}

bool OperationRunner::running() const
{
    return run_going_ || held_run_;
}

bool OperationRunner::updating() const
{
    const ReaderThread *update = worker(Operation::Update);
    return update->isRunning() && !update->held_by_reader();
}

bool OperationRunner::holds_reader(char letter)
{
    forget_ended_held_threads();
    const auto held_there = [letter](const ReaderThread *t) {
        return t->isRunning() && t->held_drive() == letter;
    };
    return std::any_of(left_.begin(), left_.end(), held_there) ||
           std::any_of(workers_.begin(), workers_.end(), held_there);
}

// ---- the status line's reads ---------------------------------------------

void OperationRunner::look_at_readers(const std::vector<RemovableDrive> &drives, bool read,
                                      std::vector<char> shown_in_use,
                                      std::function<void(std::vector<AttachedReader>)> done)
{
    identify_started_ = std::chrono::steady_clock::now();
    std::promise<void> finished_looking;
    identifying_ = finished_looking.get_future().share();
    const QPointer<OperationRunner> self(this);
    std::thread([self, setup = setup_, drives, read, shown_in_use = std::move(shown_in_use),
                 done = std::move(done), finished_looking = std::move(finished_looking)]() mutable {
        // Another user took or let go a reader: its lock is tried, nothing read.
        for (const RemovableDrive &d : drives) {
            if (read)
                break;
            const bool shown =
                std::find(shown_in_use.begin(), shown_in_use.end(), d.letter) != shown_in_use.end();
            read = d.labelled_reader() && reader_held(setup, d.letter) != shown;
        }
        if (read) {
            std::vector<AttachedReader> readers = attached_readers(setup, drives);
            // Handed over on the runner's thread, if the runner is still there.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, done = std::move(done), readers = std::move(readers)]() mutable {
                    if (self)
                        done(std::move(readers));
                },
                Qt::QueuedConnection);
        }
        finished_looking.set_value();
    }).detach();
}

bool OperationRunner::identifying() const
{
    return identifying_.valid() &&
           identifying_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool OperationRunner::reader_restarting() const
{
    return static_cast<const UpFWThread *>(worker(Operation::Update))->reader_restarting();
}

bool OperationRunner::identification_held() const
{
    return identifying() && std::chrono::steady_clock::now() - identify_started_ >
                                std::chrono::milliseconds(setup_.time_limit_ms);
}
