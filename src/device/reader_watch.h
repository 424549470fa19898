// A time limit on every read and write of the reader's files. A reader that
// stops answering inside a call (a frozen device) would otherwise hold the
// run for ever; past the limit the run is told, and from then on every
// reader call fails at once until the next discovery.
#pragma once

#include <cstdint>
#include <functional>

// Longer than anything a working reader takes for one file call: the
// slowest is a 64 KB programming write, itself limited to 5 s.
constexpr int64_t kReaderTimeLimitMs = 30000;

// The limit in force; 0 or less restores kReaderTimeLimitMs.
void set_reader_time_limit_ms(int64_t ms);
// True once a reader call took longer than the limit (on the clock seam, or
// in real time for a call still going on), until the next discovery.
bool reader_not_answering();
// Called on a watch thread when a call has been going on for longer than the
// limit, so that the run waiting on it can end; empty: nothing is called.
void set_no_answer_handler(std::function<void()> handler);

// Used by the channel around each reader file call.
namespace reader_watch {
// A discovery starts: the reader is taken to answer again.
void reset();
// A call starts; false (do nothing) when the reader is not answering.
bool begin();
// The call returned; false when it took longer than the limit.
bool end();
} // namespace reader_watch
