#include "operations/ReaderThread.h"

#include "operations/held_file.h"

ReaderThread::ReaderThread(const ReaderSetup &setup, QObject *parent)
    : QThread(parent), setup_(setup)
{
    // Both run on the thread itself, just before run() and just after it.
    connect(
        this, &QThread::started, this,
        [this] {
            held_ = false;
            held_drive_ = 0;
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
