// Unbuffered reads (O_DIRECT, FILE_FLAG_NO_BUFFERING) accept only file
// offsets, lengths and memory that are multiples of the device's sector size;
// real Windows refuses anything else with ERROR_INVALID_PARAMETER. Callers of
// the host layer read any span into any buffer, so the layers go through this.
#pragma once

#include <cstdint>
#include <functional>

// Covers the logical sector sizes in use (512 and 4096).
constexpr int64_t kUnbufferedAlign = 4096;

// One read of `length` bytes at `offset` into `buffer`, all three multiples
// of kUnbufferedAlign. Bytes read (fewer at the end of the file), or -1.
using AlignedRead = std::function<int64_t(uint64_t offset, void *buffer, int64_t length)>;

// Reads `count` bytes at `position` into `data` with one call of
// `read_aligned`, bouncing through aligned memory unless the request is
// aligned already. Bytes delivered (fewer at the end of the file), or -1.
int64_t bounce_read(uint64_t position, void *data, int64_t count, const AlignedRead &read_aligned);
