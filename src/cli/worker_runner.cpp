/*
 * Drives one worker thread from the main thread and passes its signals on to the session. Each run
 * overload connects the worker's signals, then exec starts the thread and waits in a local event
 * loop, so texts, progress and Ctrl-C are still handled meanwhile. interrupt depends on what the
 * run has set: transfer_ tells whether there is anything to cancel, erasing_ which message fits.
 * ending_of then turns the outcome into an ending for the command line.
 */
#include "cli/worker_runner.h"

#include "cli/interrupts.h"
#include "cli/session.h"
#include "maintenance/UpFWThread.h"
#include "operations/TransferWorker.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

QString panel_text(const char *text)
{
    // Looked up under the context "TabWSC"; translate gives back the source text when it finds no
    // translation there.
    return QCoreApplication::translate("TabWSC", text);
}

} // namespace

WorkerRun::WorkerRun(Session &session, Interrupts &interrupts) : session_(session)
{
    connect(&interrupts, &Interrupts::interrupted, this, &WorkerRun::interrupt);
}

const Outcome &WorkerRun::run(TransferWorker &worker, const OperationRequest &request)
{
    // Set before the start, so that an interrupt during the run finds the worker to cancel.
    transfer_ = &worker;
    connect(&worker, &TransferWorker::log, this, &WorkerRun::text);
    connect(&worker, &TransferWorker::set_progress, this, &WorkerRun::progress);
    connect(&worker, &TransferWorker::phase_started, this, &WorkerRun::phase);
    connect(&worker, &TransferWorker::error, this, &WorkerRun::result);
    // As the panel does it: the cancel flag is cleared before the start.
    return exec(worker, [&] { worker.start_run(request); });
}

const Outcome &WorkerRun::run(UpFWThread &worker)
{
    // Null makes interrupt refuse to stop the run; a pointer left from an earlier transfer would
    // be cancelled instead.
    transfer_ = nullptr;
    connect(&worker, &UpFWThread::show, this, &WorkerRun::text);
    connect(&worker, &UpFWThread::set_progress, this, &WorkerRun::progress);
    connect(&worker, &UpFWThread::error, this, &WorkerRun::result);
    return exec(worker, [&worker] { worker.start(QThread::NormalPriority); });
}

template <typename Start> const Outcome &WorkerRun::exec(ReaderThread &worker, Start start)
{
    QEventLoop loop;
    // `finished` is queued behind the worker's last signals.
    connect(&worker, &QThread::finished, &loop, &QEventLoop::quit);
    // Started after the connect, so the end of a very short run is not missed: a quit queued
    // before loop.exec() is handled once the loop runs.
    start();
    loop.exec();
    // Drops the worker's connections to this object; otherwise a second run with the same worker
    // would deliver its signals twice.
    worker.disconnect(this);
    return worker.outcome();
}

void WorkerRun::text(const QString &line)
{
    session_.say(line);
}

void WorkerRun::progress(int ile, int max)
{
    session_.meter().update(ile, max);
}

void WorkerRun::phase(TransferWorker::Phase phase)
{
    // The chip erase counts milliseconds and cannot be interrupted.
    erasing_ = phase == TransferWorker::Phase::Erase;
    // Any phase other than the erase switches the meter back to bytes and clears erasing_.
    session_.meter().set_counting_bytes(!erasing_);
}

void WorkerRun::result(int err)
{
    // The run may end without another phase signal, so the flag is reset here; a later interrupt
    // would otherwise still speak of an erase.
    erasing_ = false;
    session_.say(err == 1 ? panel_text(">Success!") : panel_text(">Operation failure."));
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
    // Passed on at each interrupt; the count only picks the wording, the first request or a
    // repeated one.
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

// Judges by the reason first. Without one, a run that did not succeed is a failure, and a doubt
// about the data outranks a missing side file: an outcome with both ends as Suspect.
Ending ending_of(const Outcome &outcome)
{
    switch (outcome.reason) {
    case Reason::None:
        if (!outcome.succeeded())
            return Ending::Failure;
        if (doubt_about(outcome) != Doubt::None)
            return Ending::Suspect;
        // The image is good and kept, but a file asked for beside it is missing.
        return outcome.not_written.isEmpty() ? Ending::Success : Ending::Failure;
    case Reason::Cancelled:
        return Ending::Cancelled;
    case Reason::NoReader:
    // A reader found in its bootloader ends like an absent one.
    case Reason::InBootloader:
        return Ending::NoReader;
    case Reason::ReaderInUse:
    case Reason::ReaderLock:
    case Reason::NotAnswering:
    case Reason::NoResponse:
    case Reason::InitFailed:
    case Reason::InputFile:
    case Reason::OutputFile:
    case Reason::Cartridge:
    case Reason::Timeout:
    case Reason::VerifyFailed:
    case Reason::Unsupported:
    case Reason::UpdateFailed:
        return Ending::Failure;
    }
    // The switch has no default, so compilers can warn about an enumerator without a case; a value
    // that matches none ends as a failure.
    return Ending::Failure;
}
