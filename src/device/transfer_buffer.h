// Memory for the blocks a run moves, aligned for unbuffered reads: a 64 KB
// window read lands in it directly, with no bounce copy.
#pragma once

#include "device/bounce_read.h"

#include <cstdint>
#include <cstring>
#include <memory>

class TransferBuffer {
  public:
    // `size` bytes, zeroed once.
    explicit TransferBuffer(size_t size)
        : storage_(new uint8_t[size + kUnbufferedAlign]),
          data_(storage_.get() + (kUnbufferedAlign -
                                  reinterpret_cast<uintptr_t>(storage_.get()) % kUnbufferedAlign) %
                                     kUnbufferedAlign)
    {
        std::memset(data_, 0, size);
    }
    uint8_t *data() { return data_; }

  private:
    std::unique_ptr<uint8_t[]> storage_;
    uint8_t *data_;
};
