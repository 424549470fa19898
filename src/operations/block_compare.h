// The one comparison that every check pass (save write, flash verify) uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// Offset of the first byte where `expected` and `actual` differ over
// `count` bytes; -1 when they are equal. memcmp decides (the common, equal
// case at memory speed); only a difference is walked byte by byte.
inline int first_difference(const uint8_t *expected, const uint8_t *actual, int count)
{
    if (count <= 0 || std::memcmp(expected, actual, static_cast<size_t>(count)) == 0)
        return -1;
    return static_cast<int>(std::mismatch(expected, expected + count, actual).first - expected);
}
