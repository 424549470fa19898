#include "device/clock.h"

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

} // namespace

Clock &monotonic_clock()
{
    static SteadyClock steady;
    return steady;
}

void wait_ms(Clock &clock, int64_t ms)
{
    const int64_t until = clock.now_us() + ms * 1000;
    for (int64_t now = clock.now_us(); now < until; now = clock.now_us())
        clock.sleep_us(until - now);
}
