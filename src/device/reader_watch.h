// A time limit on every read and write of a reader's files. A reader that
// stops answering inside a call (a frozen device) would otherwise hold the
// run for ever; past the limit the run is told, and from then on every
// reader call of its session fails at once until the next discovery.
#pragma once

#include "device/clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Longer than anything a working reader takes for one file call: the
// slowest is a 64 KB programming write, itself limited to 5 s.
constexpr int64_t kReaderTimeLimitMs = 30000;

class ReaderWatch {
  public:
    // `limit_ms` 0 or less: kReaderTimeLimitMs.
    ReaderWatch(Clock &clock, int64_t limit_ms);
    ~ReaderWatch();
    ReaderWatch(const ReaderWatch &) = delete;
    ReaderWatch &operator=(const ReaderWatch &) = delete;

    // True once a call took longer than the limit (on the clock, or in real
    // time for a call still going on), until the next reset().
    bool not_answering() const { return not_answering_.load(); }
    // Called on the watch's own thread when a call has been going on for
    // longer than the limit, so that the run waiting on it can end.
    void set_handler(std::function<void()> handler);

    // A discovery starts: the reader is taken to answer again.
    void reset() { not_answering_ = false; }
    // A call starts; false (do nothing) when the reader is not answering.
    bool begin();
    // The call returned; false when it took longer than the limit.
    bool end();

  private:
    void watch();

    Clock &clock_;
    const int64_t limit_ms_;
    std::atomic<bool> not_answering_{false};
    // When the call going on started: on the clock, and in real time for
    // the watch thread (0 while no call is going on).
    std::atomic<int64_t> started_us_{0};
    std::atomic<int64_t> started_real_us_{0};

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::function<void()> handler_;
    std::thread thread_; // started with the first call
};
