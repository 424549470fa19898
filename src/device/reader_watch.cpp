#include "reader_watch.h"

#include "clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

std::atomic<int64_t> limit_ms{kReaderTimeLimitMs};
std::atomic<bool> not_answering{false};
// When the call going on started: on the clock seam, and in real time for
// the watch thread (0 while no call is going on).
std::atomic<int64_t> started_us{0};
std::atomic<int64_t> started_real_us{0};

std::mutex handler_mutex;
std::function<void()> handler;

int64_t real_now_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch())
               .count() +
           1; // never 0, which means idle
}

// Looks at the call going on a few times per limit. The calls themselves
// only store two numbers: the watch costs them nothing else.
void watch_forever()
{
    for (;;) {
        const int64_t limit_us = limit_ms.load() * 1000;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::max<int64_t>(limit_us / 8, 1000)));
        const int64_t since = started_real_us.load();
        if (since == 0 || real_now_us() - since <= limit_us || not_answering.exchange(true))
            continue;
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> lock(handler_mutex);
            call = handler;
        }
        if (call)
            call();
    }
}

void start_watch_once()
{
    static std::once_flag once;
    std::call_once(once, [] { std::thread(watch_forever).detach(); });
}

} // namespace

void set_reader_time_limit_ms(int64_t ms)
{
    limit_ms = ms > 0 ? ms : kReaderTimeLimitMs;
}

bool reader_not_answering()
{
    return not_answering.load();
}

void set_no_answer_handler(std::function<void()> h)
{
    std::lock_guard<std::mutex> lock(handler_mutex);
    handler = std::move(h);
}

namespace reader_watch {

void reset()
{
    not_answering = false;
}

bool begin()
{
    if (not_answering.load())
        return false;
    start_watch_once();
    started_us = clock_source().now_us();
    started_real_us = real_now_us();
    return true;
}

bool end()
{
    started_real_us = 0;
    if (clock_source().now_us() - started_us.load() > limit_ms.load() * 1000)
        not_answering = true;
    return !not_answering.load();
}

} // namespace reader_watch
