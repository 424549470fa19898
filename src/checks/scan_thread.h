// An ImageScanner that works on a thread of its own. The blocks of a dump are
// copied to it as they arrive and hashed while the next ones are read, so the
// checks add no time to a dump as long as they keep up with the reader.
#pragma once

#include "checks/image_scan.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace checks {

class ScanThread {
  public:
    ScanThread();
    // Blocks still waiting are dropped: the run that fed them has ended.
    ~ScanThread();
    ScanThread(const ScanThread &) = delete;
    ScanThread &operator=(const ScanThread &) = delete;

    // The next piece of the image, in order. Waits while kQueued pieces are
    // still waiting, so memory stays small when the reader is faster.
    void add(const uint8_t *data, size_t size);
    // Waits until every piece fed is scanned; see ImageScanner::finish.
    ScanResult finish(uint64_t smallest = ImageScanner::kPiece);

    static constexpr size_t kQueued = 16;

  private:
    void work();

    ImageScanner scanner_; // used by the thread only, until finish() has waited
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<uint8_t>> waiting_;
    bool scanning_ = false; // the thread holds a piece taken from waiting_
    bool stop_ = false;
    std::thread thread_;
};

} // namespace checks
