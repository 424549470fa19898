// Virtual time for tests: handed to the operations in their reader setup, it
// lets an operation run minutes of reader time in milliseconds.
#pragma once

#include "device/clock.h"

#include <atomic>
#include <cstdint>

// Virtual time: advances only when someone sleeps or calls advance_us().
// Safe to read and advance from several threads.
class VirtualClock : public Clock {
  public:
    int64_t now_us() override { return now_.load(); }
    void sleep_us(int64_t us) override { advance_us(us); }
    void advance_us(int64_t us)
    {
        if (us > 0)
            now_ += us;
    }

  private:
    std::atomic<int64_t> now_{0};
};
