/*
 * Supplies the replaceable monotonic clock that Stopwatch and wait_ms read, with one SteadyClock
 * as the default behind an atomic pointer.
 */
#include "clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class SteadyClock : public Clock {
  public:
    int64_t now_us() override
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void sleep_us(int64_t us) override
    {
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
};

SteadyClock steady;
std::atomic<Clock *> current{&steady};

} // namespace

Clock &clock_source()
{
    return *current.load();
}

void set_clock(Clock *c)
{
    current.store(c ? c : &steady);
}

int64_t Stopwatch::restart()
{
    // One reading closes this lap and opens the next, so no time falls between them.
    const int64_t now = clock_source().now_us();
    const int64_t elapsed = (now - start_us_) / 1000;
    start_us_ = now;
    return elapsed;
}

void wait_ms(int64_t ms)
{
    Clock &c = clock_source();
    const int64_t until = c.now_us() + ms * 1000;
    // The time is read again after each sleep, so an early return only sleeps the remainder.
    for (int64_t now = c.now_us(); now < until; now = c.now_us())
        c.sleep_us(until - now);
}
