/*
 * Hands pieces of an image from the feeding thread to one worker, which scans them in the order
 * they came. mutex_ guards the queue and both flags, and changed_ signals every change of them in
 * both directions. Once finish() has waited, the worker is idle and scanner_ may be read from the
 * caller's thread.
 */
#include "checks/scan_thread.h"

namespace checks {

// thread_ is declared last, so the mutex, queue and flags exist before work() starts to use them.
ScanThread::ScanThread() : thread_([this] { work(); }) {}

ScanThread::~ScanThread()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void ScanThread::add(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> piece(data, data + size);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < kQueued; });
    waiting_.push_back(std::move(piece));
    lock.unlock();
    changed_.notify_all();
}

ScanResult ScanThread::finish(uint64_t smallest)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the last piece may have left it and still be in the scanner.
    changed_.wait(lock, [this] { return waiting_.empty() && !scanning_; });
    return scanner_.finish(smallest);
}

void ScanThread::work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_)
            return;
        std::vector<uint8_t> piece = std::move(waiting_.front());
        waiting_.pop_front();
        scanning_ = true;
        // Scanning runs unlocked so that add() can queue further pieces meanwhile.
        lock.unlock();
        changed_.notify_all();
        scanner_.add(piece.data(), piece.size());
        lock.lock();
        scanning_ = false;
        changed_.notify_all();
    }
}

} // namespace checks
