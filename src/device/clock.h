// The clock seam: every stopwatch and wait of the operations reads a
// monotonic clock that the run is given, so tests can run minutes of reader
// time in milliseconds.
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

// std::chrono::steady_clock behind the seam (it keeps no state).
Clock &monotonic_clock();

// Millisecond stopwatch over a clock.
class Stopwatch {
  public:
    explicit Stopwatch(Clock &clock) : clock_(clock) {}
    void start() { start_us_ = clock_.now_us(); }
    int64_t elapsed_ms() const { return (clock_.now_us() - start_us_) / 1000; }

  private:
    Clock &clock_;
    int64_t start_us_ = 0;
};

// Waits at least `ms` milliseconds on `clock`.
void wait_ms(Clock &clock, int64_t ms);
