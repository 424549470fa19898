// Connects the reader to the program's virtual clock, so the operations'
// stopwatches see the time the reader spends on each command and read.
#pragma once

#include "support/virtual_clock.h"
#include "virtual-reader/reader_clock.h"

class VirtualClockTime : public ReaderClock {
  public:
    explicit VirtualClockTime(VirtualClock &clock) : clock_(clock) {}
    int64_t now_us() override { return clock_.now_us(); }
    void spend_us(int64_t us) override { clock_.advance_us(us); }

  private:
    VirtualClock &clock_;
};
