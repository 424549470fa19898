// Runs one worker to its end as the window's panel does: its console texts,
// its progress, its result line, and Ctrl-C as the Cancel button.
#pragma once

#include <QObject>
#include <QString>

class Interrupts;
class QThread;
class Session;
class TransferWorker;
class UpFWThread;

struct WorkerOutcome {
    int result = 0;           // the worker's result: 1 success, 0 failure
    bool cancelled = false;   // a cancel reached a run that then failed
    int check_errors = 0;     // blocks the verify pass found different
    bool reader_lost = false; // the run could not find the reader
};

class WorkerRun : public QObject {
    Q_OBJECT
  public:
    WorkerRun(Session &session, Interrupts &interrupts);

    WorkerOutcome run(TransferWorker &worker);
    WorkerOutcome run(UpFWThread &worker);

  private:
    // Runs the worker that `start` starts, until its thread has ended.
    template <typename Start> WorkerOutcome exec(QThread &worker, Start start);
    void text(const QString &line);
    void progress(int ile, int max);
    void result(int err);
    void interrupt();

    Session &session_;
    QString context_;                    // the worker's translation context
    TransferWorker *transfer_ = nullptr; // null for the firmware update
    bool erasing_ = false;
    int interrupts_ = 0;
    WorkerOutcome outcome_;
};

// The exit code of a finished worker run.
int exit_code_of(const WorkerOutcome &outcome);
