// The one comparison that every check pass (save write, flash verify) uses.
#pragma once

#include <algorithm>
#include <cstdint>

// Offset of the first byte where `a` and `b` differ over `count` bytes;
// -1 when they are equal.
inline int first_difference(const uint8_t *a, const uint8_t *b, int count)
{
    const auto at = std::mismatch(a, a + count, b);
    return at.first == a + count ? -1 : static_cast<int>(at.first - a);
}
