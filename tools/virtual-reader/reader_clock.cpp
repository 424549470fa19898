/*
 * Measures time with steady_clock, which never runs backwards, and spends it by putting the
 * calling thread to sleep.
 */
#include "reader_clock.h"

#include <chrono>
#include <thread>

int64_t SteadyReaderClock::now_us()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyReaderClock::spend_us(int64_t us)
{
    if (us > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(us));
}
