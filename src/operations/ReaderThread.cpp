#include "operations/ReaderThread.h"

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
        this, &QThread::finished, this, [this] { session_.reset(); }, Qt::DirectConnection);
}

ReaderThread::~ReaderThread() = default;
