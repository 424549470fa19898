/*
 * Runs one operation on a reader each time the thread starts, with a session that lives from just
 * before run() to just after it. The endings share one claim, an atomic flag set by the first of
 * them, so a run reports a single result even when its own thread and the reader watch both try to
 * end it. The outcome is filled in before the result is reported, so that it is complete by then.
 */
#include "operations/ReaderThread.h"

#include "operations/held_file.h"
#include "operations/run_texts.h"

ReaderThread::ReaderThread(const ReaderSetup &setup, QObject *parent)
    : QThread(parent), setup_(setup)
{
    // Both run on the thread itself, just before run() and just after it.
    connect(
        this, &QThread::started, this,
        [this] {
            held_ = false;
            held_drive_ = 0;
            ended_ = false;
            outcome_ = Outcome();
            session_ = std::make_unique<ReaderSession>(setup_);
            session_->watch().set_handler([this] {
                // The letter is stored before the flag, so whoever sees the run as held also finds
                // its drive.
                held_drive_ = session_->letter();
                held_ = true;
                reader_held();
            });
        },
        Qt::DirectConnection);
    connect(
        this, &QThread::finished, this,
        [this] {
            forget_unfinished();
            session_.reset();
        },
        Qt::DirectConnection);
}

void ReaderThread::note_unfinished(const QString &operation, const QString &file,
                                   const QString &backup)
{
    std::lock_guard<std::mutex> lock(note_mutex_);
    if (note_)
        return;
    UnfinishedRun run;
    run.operation = operation;
    run.started = QDateTime::currentDateTime();
    // outcome_.reader is empty until the run stores the reader's identification there; a note made
    // earlier would carry the letter alone.
    run.reader = QStringLiteral("%1: %2").arg(QLatin1Char(session_->letter())).arg(outcome_.reader);
    run.file = file;
    run.backup = backup;
    note_ = UnfinishedRuns::note(run);
}

void ReaderThread::forget_unfinished()
{
    std::lock_guard<std::mutex> lock(note_mutex_);
    note_.reset();
}

ReaderThread::~ReaderThread() = default;

bool ReaderThread::not_answering()
{
    return session().watch().not_answering();
}

bool ReaderThread::claim_ending()
{
    // exchange() hands back the old value: the first caller gets false and goes on, a later one
    // gets true and is turned away.
    if (ended_.exchange(true))
        return false;
    session().watch().set_handler(nullptr);
    // The run has ended as the program sees it: nothing to tell at the next start.
    forget_unfinished();
    return true;
}

void ReaderThread::fail(Reason reason, const QString &message, const QString &advice)
{
    const QStringList aftermath = failure_aftermath(reason);
    if (!claim_ending())
        return;
    if (not_answering()) {
        reason = Reason::NotAnswering;
        outcome_.reason_text = RunTexts::not_answering();
    } else {
        outcome_.reason_text = message;
    }
    outcome_.reason = reason;
    // Judged after the swap above: a cancel that comes while the reader is not answering ends as
    // Failure, not as Cancelled.
    outcome_.result =
        reason == Reason::Cancelled ? Outcome::Result::Cancelled : Outcome::Result::Failure;
    if (!outcome_.reason_text.isEmpty())
        say(outcome_.reason_text);
    if (!advice.isEmpty() && reason != Reason::NotAnswering)
        say(advice);
    for (const QString &line : aftermath)
        say(line);
    report_progress(1, 1);
    report_result(0);
}

void ReaderThread::call_off()
{
    if (!claim_ending())
        return;
    outcome_.result = Outcome::Result::Cancelled;
    outcome_.reason = Reason::Cancelled;
    outcome_.called_off = true;
    report_result(0);
}

void ReaderThread::succeed(const QString &message, int total)
{
    // Asked before the claim, because fail() has to make that claim itself; the other way round
    // its ending would be dropped.
    if (not_answering())
        return fail(Reason::NotAnswering);
    if (!claim_ending())
        return;
    outcome_.result = Outcome::Result::Success;
    if (!message.isEmpty())
        say(message);
    report_progress(total, total);
    report_result(1);
}
