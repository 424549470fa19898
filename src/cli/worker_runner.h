// Runs one worker to its end as the window's panel does: its console texts,
// its progress, its result line, and Ctrl-C as the Cancel button. What the
// run did comes back as its outcome, never from its text.
#pragma once

#include "cli/exit_codes.h"
#include "operations/TransferWorker.h"

#include <QObject>
#include <QString>

class Interrupts;
class Session;
class UpFWThread;

class WorkerRun : public QObject {
    Q_OBJECT
  public:
    WorkerRun(Session &session, Interrupts &interrupts);

    const Outcome &run(TransferWorker &worker, const OperationRequest &request);
    const Outcome &run(UpFWThread &worker);

  private:
    // Runs the worker that `start` starts, until its thread has ended.
    template <typename Start> const Outcome &exec(ReaderThread &worker, Start start);
    void text(const QString &line);
    void progress(int ile, int max);
    void phase(TransferWorker::Phase phase);
    void result(int err);
    void interrupt();

    Session &session_;
    TransferWorker *transfer_ = nullptr; // null for the firmware update
    bool erasing_ = false;
    int interrupts_ = 0;
};

// How a finished run ends for the command line: its result, its reason, and
// whether anything contradicts its data (doubt_about).
Ending ending_of(const Outcome &outcome);
