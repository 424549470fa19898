// Follows one operation of the runner to its end as the window's panel does:
// its console texts, its progress, its result line, its questions (asked on
// the terminal), and Ctrl-C as the Cancel button. What the run did comes
// back as its outcome, never from its text.
#pragma once

#include "cli/exit_codes.h"
#include "cli/terminal_question.h"
#include "operations/OperationRunner.h"

#include <QObject>

class CommandRun;
class Interrupts;

class RunFollower : public QObject {
    Q_OBJECT
  public:
    RunFollower(CommandRun &run, Interrupts &interrupts, OperationRunner &runner);

    // The run's questions (FLASH before its erase, the update before the
    // reader restarts) are asked on the terminal; without this the run
    // goes on without asking.
    void ask_on_terminal();
    // Runs `operation` with `request` until it has ended, and gives its
    // outcome.
    Outcome run(Operation operation, const OperationRequest &request = OperationRequest());

  private:
    void text(const QString &line);
    void progress(int ile, int max);
    void phase(RunPhase phase);
    void result(int err);
    void interrupt();

    CommandRun &run_;
    OperationRunner &runner_;
    Operation operation_ = Operation::Info;
    bool erasing_ = false;
    int interrupts_ = 0;
    TerminalQuestion question_;
};

// How a finished run ends for the command line: the judgement of its
// outcome, and for a failure whether it found a reader at all.
Ending ending_of(const Outcome &outcome);
