#include "operations/ReaderThread.h"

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
                held_drive_ = session_->letter();
                held_ = true;
                reader_held();
            });
        },
        Qt::DirectConnection);
    connect(
        this, &QThread::finished, this, [this] { session_.reset(); }, Qt::DirectConnection);
}

ReaderThread::~ReaderThread() = default;

bool ReaderThread::not_answering()
{
    return session().watch().not_answering();
}

bool ReaderThread::claim_ending()
{
    if (ended_.exchange(true))
        return false;
    session().watch().set_handler(nullptr);
    return true;
}

void ReaderThread::fail(Reason reason, const QString &message, const QString &advice)
{
    const QStringList aftermath = failure_aftermath();
    if (!claim_ending())
        return;
    if (not_answering()) {
        reason = Reason::NotAnswering;
        outcome_.reason_text = RunTexts::not_answering();
    } else {
        outcome_.reason_text = message;
    }
    outcome_.reason = reason;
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
