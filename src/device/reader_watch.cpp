#include "device/reader_watch.h"

#include <algorithm>
#include <chrono>

namespace {

int64_t real_now_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() +
           1; // never 0, which means idle
}

} // namespace

ReaderWatch::ReaderWatch(Clock &clock, int64_t limit_ms)
    : clock_(clock), limit_ms_(limit_ms > 0 ? limit_ms : kReaderTimeLimitMs)
{
}

ReaderWatch::~ReaderWatch()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ReaderWatch::set_handler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

bool ReaderWatch::begin()
{
    if (not_answering_.load())
        return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { watch(); });
    }
    started_us_ = clock_.now_us();
    started_real_us_ = real_now_us();
    return true;
}

bool ReaderWatch::end()
{
    started_real_us_ = 0;
    if (clock_.now_us() - started_us_.load() > limit_ms_ * 1000)
        not_answering_ = true;
    return !not_answering_.load();
}

// Looks at the call going on a few times per limit. The calls themselves
// only store two numbers: the watch costs them nothing else.
void ReaderWatch::watch()
{
    const int64_t limit_us = limit_ms_ * 1000;
    const auto step = std::chrono::microseconds(std::max<int64_t>(limit_us / 8, 1000));
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, step, [this] { return stopping_; })) {
        const int64_t since = started_real_us_.load();
        if (since == 0 || real_now_us() - since <= limit_us || not_answering_.exchange(true))
            continue;
        if (const std::function<void()> call = handler_) {
            lock.unlock();
            call();
            lock.lock();
        }
    }
}
