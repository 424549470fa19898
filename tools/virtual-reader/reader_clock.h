// The reader's sense of time. The model never reads a wall clock itself: it
// asks this interface, so in-process tests run it on virtual time (minutes
// of erase in milliseconds) and the FUSE front end on real time.
#pragma once

#include <atomic>
#include <cstdint>

class ReaderClock {
  public:
    virtual ~ReaderClock() = default;
    // Monotonic time in microseconds from an arbitrary origin.
    virtual int64_t now_us() = 0;
    // Lets `us` microseconds of device or link time pass: a virtual clock
    // moves forward, a real one holds the caller.
    virtual void spend_us(int64_t us) = 0;
};

// Virtual time of the model's own, for tests that need no other clock.
class ManualReaderClock : public ReaderClock {
  public:
    int64_t now_us() override { return now_.load(); }
    void spend_us(int64_t us) override
    {
        if (us > 0)
            now_ += us;
    }

  private:
    std::atomic<int64_t> now_{0};
};

// Real time (std::chrono::steady_clock); spending time sleeps.
class SteadyReaderClock : public ReaderClock {
  public:
    int64_t now_us() override;
    void spend_us(int64_t us) override;
};
