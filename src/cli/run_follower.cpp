/*
 * Ties one OperationRunner to the command line's run: its texts and progress go to the CommandRun,
 * and interrupts come back as cancel requests. run() starts the operation and holds an event loop
 * until finished arrives, which lets signals and interrupts be handled meanwhile. ending_of then
 * turns the judged outcome into the command's ending.
 */
#include "cli/run_follower.h"

#include "cli/command_run.h"
#include "cli/interrupts.h"
#include "operations/judgement.h"

#include <QEventLoop>

RunFollower::RunFollower(CommandRun &run, Interrupts &interrupts, OperationRunner &runner)
    : run_(run), runner_(runner)
{
    connect(&interrupts, &Interrupts::interrupted, this, &RunFollower::interrupt);
    connect(&runner, &OperationRunner::log, this, &RunFollower::text);
    connect(&runner, &OperationRunner::set_progress, this, &RunFollower::progress);
    connect(&runner, &OperationRunner::phase_started, this, &RunFollower::phase);
    connect(&runner, &OperationRunner::error, this, &RunFollower::result);
}

void RunFollower::ask_on_terminal()
{
    // The bar is cleared before the question so that the prompt does not land on its line. An
    // answer other than the four words tested, an empty one included, cancels, so flashing needs
    // an explicit choice.
    runner_.answer_flash_with([this](const FlashQuestion &q) {
        run_.meter().clear();
        const QString answer = question_.ask(
            RunQuestions::flash_text(q),
            QStringLiteral("Dump the cartridge first (d), erase and flash (e), or cancel (c)? "
                           "[d/e/C] "));
        if (answer == QLatin1String("d") || answer == QLatin1String("dump"))
            return FlashAnswer::DumpFirst;
        if (answer == QLatin1String("e") || answer == QLatin1String("erase"))
            return FlashAnswer::Erase;
        return FlashAnswer::Cancel;
    });
    runner_.answer_update_with([this](const UpdateQuestion &q) {
        run_.meter().clear();
        const QString answer =
            question_.ask(RunQuestions::update_text(q), QStringLiteral("Update it? [y/N] "));
        // Anything but "y" or "yes" declines the update, as the capital N in the prompt promises.
        return answer == QLatin1String("y") || answer == QLatin1String("yes");
    });
}

Outcome RunFollower::run(Operation operation, const OperationRequest &request)
{
    // Kept for interrupt(), which must know whether a firmware update is running.
    operation_ = operation;
    Outcome outcome;
    QEventLoop loop;
    // The run's ending comes after its last texts; a run the reader's time
    // limit ended while its call is held is not waited for.
    connect(&runner_, &OperationRunner::finished, &loop, [&](Operation, const Outcome &o) {
        // The lambda writes to locals of this call; with the loop as its context, the connection
        // ends when the loop is destroyed on return.
        outcome = o;
        loop.quit();
    });
    // If the runner refuses to start, the loop is not entered and the default Outcome is returned.
    if (runner_.start(operation, request))
        loop.exec();
    return outcome;
}

void RunFollower::text(const QString &line)
{
    run_.say(line);
}

void RunFollower::progress(int ile, int max)
{
    run_.meter().update(ile, max);
}

void RunFollower::phase(RunPhase phase)
{
    // The chip erase counts milliseconds and cannot be interrupted.
    erasing_ = phase == RunPhase::Erase;
    run_.meter().set_counting_bytes(!erasing_);
}

void RunFollower::result(int err)
{
    // Cleared with the result, so that a later interrupt is not answered with the text about a
    // running erase.
    erasing_ = false;
    run_.say(OperationRunner::result_line(err));
}

void RunFollower::interrupt()
{
    ++interrupts_;
    // A question cut short is answered with what changes nothing.
    if (question_.asking()) {
        // This comes before the update test below: while the update question is still open, an
        // interrupt can cancel, whereas a running update only gets the note and no cancel().
        question_.stop();
        runner_.cancel();
        return;
    }
    if (operation_ == Operation::Update) {
        run_.note(QStringLiteral(
            "The firmware update cannot be stopped: cut short, it would leave the reader in its "
            "bootloader without a working firmware. Please wait for it to end."));
        return;
    }
    // Requested again on each further interrupt; the count only changes the wording, so a second
    // Ctrl-C does not force the run to stop.
    runner_.cancel();
    if (erasing_)
        run_.note(interrupts_ == 1
                      ? QStringLiteral("Cancel requested: the chip erase cannot be "
                                       "interrupted; the run stops after it.")
                      : QStringLiteral("The chip is being erased and cannot be stopped now: "
                                       "the flash chip finishes its erase whatever we do. "
                                       "The run stops as soon as the erase ends."));
    else
        run_.note(interrupts_ == 1 ? QStringLiteral("Cancel requested: stopping at the next "
                                                    "block.")
                                   : QStringLiteral("Already stopping at the next block; "
                                                    "please wait."));
}

Ending ending_of(const Outcome &outcome)
{
    switch (judge(outcome).verdict) {
    case Verdict::Success:
        return Ending::Success;
    case Verdict::Suspect:
        return Ending::Suspect;
    case Verdict::NotWritten:
        // The image is good and kept, but a file asked for beside it is missing.
        return Ending::Failure;
    case Verdict::Cancelled:
        return Ending::Cancelled;
    case Verdict::Failure:
        break;
    }
    // The reason matters only for a failed verdict: a missing reader or one in its bootloader gets
    // an ending of its own, and other failures share the general one.
    const bool no_reader =
        outcome.reason == Reason::NoReader || outcome.reason == Reason::InBootloader;
    return no_reader ? Ending::NoReader : Ending::Failure;
}
