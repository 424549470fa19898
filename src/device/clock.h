// The clock seam: every stopwatch and wait of the operations reads this
// monotonic clock, so tests can run minutes of reader time in milliseconds.
#pragma once

#include <cstdint>

class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic time in microseconds from an arbitrary origin.
    virtual int64_t now_us() = 0;
    // Holds the calling thread for at least `us` microseconds.
    virtual void sleep_us(int64_t us) = 0;
};

// The clock in force; until set_clock() is called, std::chrono::steady_clock.
Clock &clock_source();
// Installs `c` (not owned); nullptr goes back to the steady clock.
void set_clock(Clock *c);

// Millisecond stopwatch over clock_source().
class Stopwatch {
  public:
    void start() { start_us_ = clock_source().now_us(); }
    // Elapsed milliseconds since start(), then starts again.
    int64_t restart();
    int64_t elapsed_ms() const { return (clock_source().now_us() - start_us_) / 1000; }

  private:
    int64_t start_us_ = 0;
};

// Waits at least `ms` milliseconds on clock_source().
void wait_ms(int64_t ms);
