/*
 * Serves a read of any span into any buffer through a reader that takes aligned requests only. An
 * aligned request goes straight through; another is widened to whole blocks, read into aligned
 * memory and copied out.
 */
#include "device/bounce_read.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

bool aligned(uint64_t value)
{
    return value % kUnbufferedAlign == 0;
}

} // namespace

int64_t bounce_read(uint64_t position, void *data, int64_t count, const AlignedRead &read_aligned)
{
    if (count < 0 || (count > 0 && !data))
        return -1;
    if (count == 0)
        return 0;
    if (aligned(position) && aligned(static_cast<uint64_t>(count)) &&
        aligned(reinterpret_cast<uintptr_t>(data)))
        return read_aligned(position, data, count);

    // Position 5000 with count 100 gives start 4096, head 904 and span 4096.
    const uint64_t start = position - position % kUnbufferedAlign;
    const int64_t head = static_cast<int64_t>(position - start);
    const int64_t span =
        (head + count + kUnbufferedAlign - 1) / kUnbufferedAlign * kUnbufferedAlign;
    // Not zeroed: only the bytes really read are copied out.
    const std::unique_ptr<uint8_t[]> storage(
        new uint8_t[static_cast<size_t>(span + kUnbufferedAlign)]);
    const uintptr_t base = reinterpret_cast<uintptr_t>(storage.get());
    // The extra block in storage leaves room for this shift, which is 0 if base is aligned
    // already.
    uint8_t *bounce =
        storage.get() + (kUnbufferedAlign - base % kUnbufferedAlign) % kUnbufferedAlign;

    const int64_t n = read_aligned(start, bounce, span);
    if (n < 0)
        return -1;
    // In that example, 1000 bytes read deliver 96, and 500 end before the head, so 0.
    const int64_t delivered = std::max<int64_t>(0, std::min(n - head, count));
    std::memcpy(data, bounce + head, static_cast<size_t>(delivered));
    return delivered;
}
