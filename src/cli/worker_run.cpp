/*
 * Runs one worker thread to its end and condenses its signals into a WorkerOutcome. A run overload
 * connects the signals, then exec starts the thread and waits in a local event loop, from which
 * text, progress, result and interrupt are called. exit_code_of finally maps the outcome to the
 * code for the shell.
 */
#include "worker_run.h"

#include "TransferWorker.h"
#include "UpFWThread.h"
#include "exit_codes.h"
#include "interrupts.h"
#include "session.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

QString translated(const QString &context, const char *text)
{
    return QCoreApplication::translate(context.toLatin1().constData(), text);
}

} // namespace

WorkerRun::WorkerRun(Session &session, Interrupts &interrupts) : session_(session)
{
    connect(&interrupts, &Interrupts::interrupted, this, &WorkerRun::interrupt);
}

WorkerOutcome WorkerRun::run(TransferWorker &worker)
{
    // Marks the run as one that can be cancelled; interrupt calls the worker through this pointer.
    transfer_ = &worker;
    connect(&worker, &TransferWorker::log, this, &WorkerRun::text);
    connect(&worker, &TransferWorker::set_progress, this, &WorkerRun::progress);
    connect(&worker, &TransferWorker::error, this, &WorkerRun::result);
    // As the panel does it: the cancel flag is cleared before the start.
    return exec(worker, [&worker] { worker.start_run(); });
}

WorkerOutcome WorkerRun::run(UpFWThread &worker)
{
    // With no transfer worker set, interrupt refuses to cancel, and neither erasing_ nor cancelled
    // can become true.
    transfer_ = nullptr;
    connect(&worker, &UpFWThread::show, this, &WorkerRun::text);
    connect(&worker, &UpFWThread::set_progress, this, &WorkerRun::progress);
    connect(&worker, &UpFWThread::error, this, &WorkerRun::result);
    return exec(worker, [&worker] { worker.start(QThread::NormalPriority); });
}

template <typename Start> WorkerOutcome WorkerRun::exec(QThread &worker, Start start)
{
    // The class name is the context Qt files a worker's own texts under, which text() needs to
    // look up the same translations.
    context_ = QLatin1String(worker.metaObject()->className());
    outcome_ = WorkerOutcome();
    QEventLoop loop;
    // `finished` is queued behind the worker's last signals.
    connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
    // Started only after the connection, so a very short run cannot end unnoticed. The worker's
    // thread emits finished, so the quit is queued and takes effect inside loop.exec().
    start();
    loop.exec();
    // Without this, running the same worker again would deliver each of its signals twice.
    worker.disconnect(this);
    return outcome_;
}

// Events are recognised by comparing the line with the worker's message in the current
// translation. The literals here, odd spellings included, have to match the worker's source texts
// exactly, or the event passes unnoticed.
void WorkerRun::text(const QString &line)
{
    // The flash run's only line during the chip erase is the one ending it.
    erasing_ =
        transfer_ && line == translated(context_, "Eraseing rewriteable cartridge, please wait.");
    // Compared by its beginning, so whatever follows the colon does not matter; each such line
    // adds one error.
    if (line.startsWith(translated(context_, "Check error, bolock  :")))
        ++outcome_.check_errors;
    if (line == translated(context_, "Can not found WSC Driver.") ||
        line == translated(context_, "Can not found device Driver."))
        outcome_.reader_lost = true;
    session_.say(line);
}

void WorkerRun::progress(int ile, int max)
{
    session_.meter().update(ile, max);
}

void WorkerRun::result(int err)
{
    outcome_.result = err;
    // An interrupt alone is not enough: a run that still ends with 1 counts as done, not as
    // cancelled.
    outcome_.cancelled = err == 0 && interrupts_ > 0 && transfer_;
    session_.say(err == 1 ? translated(QStringLiteral("TabWSC"), ">Success!")
                          : translated(QStringLiteral("TabWSC"), ">Operation failure."));
}

void WorkerRun::interrupt()
{
    ++interrupts_;
    if (!transfer_) {
        session_.note(QStringLiteral(
            "The firmware update cannot be stopped: cut short, it would leave the reader in its "
            "bootloader without a working firmware. Please wait for it to end."));
        return;
    }
    // Called on every interrupt; the count only changes the wording of the note.
    transfer_->canceled();
    if (erasing_)
        session_.note(interrupts_ == 1
                          ? QStringLiteral("Cancel requested: the chip erase cannot be "
                                           "interrupted; the run stops after it.")
                          : QStringLiteral("The chip is being erased and cannot be stopped now: "
                                           "the flash chip finishes its erase whatever we do. "
                                           "The run stops as soon as the erase ends."));
    else
        session_.note(interrupts_ == 1 ? QStringLiteral("Cancel requested: stopping at the next "
                                                        "block.")
                                       : QStringLiteral("Already stopping at the next block; "
                                                        "please wait."));
}

int exit_code_of(const WorkerOutcome &outcome)
{
    // Tested first, so a lost reader gives code 3 whatever the result says.
    if (outcome.reader_lost)
        return kExitNoReader;
    // A run can end with 1 and still have failed blocks: result 1 with two check errors returns
    // kExitFailed. A cancelled run has result 0 and so fails as well.
    return outcome.result == 1 && outcome.check_errors == 0 ? kExitSuccess : kExitFailed;
}
