/*
 * Settles a ROM block by vote when two reads of it differ. confirm() returns early if the second
 * read matches the caller's block; otherwise it gathers the remaining reads and lets most_read()
 * decide each byte that varied. The count and the offsets build up from call to call, while the
 * read buffer is reused.
 */
#include "operations/rom_rereads.h"

#include "operations/block_compare.h"

#include <array>

namespace {

constexpr int kMaxReads = 5; // two, then three more for a block that differed

// The value seen most often among the reads of one byte; on a tie, the one
// seen first.
uint8_t most_read(const std::array<uint8_t, kMaxReads> &values)
{
    uint8_t best = values[0];
    int best_count = 0;
    for (uint8_t value : values) {
        int seen = 0;
        for (uint8_t other : values)
            seen += other == value;
        // Reads of 7, 9, 9, 7, 3 show 7 and 9 twice each; the strict comparison keeps 7.
        if (seen > best_count) {
            best = value;
            best_count = seen;
        }
    }
    return best;
}

} // namespace

bool RomRereads::confirm(uint8_t *block, int size, uint32_t offset, const ReadAgain &read_again)
{
    const size_t n = static_cast<size_t>(size);
    // The caller's block is read 0 and is not stored here, so read r starts at n * (r - 1).
    reads.resize(n * (kMaxReads - 1));
    if (!read_again(reads.data()))
        return false;
    if (first_difference(block, reads.data(), size) < 0)
        return true;

    ++reread_blocks;
    for (int r = 2; r < kMaxReads; ++r)
        if (!read_again(reads.data() + n * size_t(r - 1)))
            return false;
    for (size_t at = 0; at < n; ++at) {
        std::array<uint8_t, kMaxReads> values{block[at]};
        bool agree = true;
        for (int r = 1; r < kMaxReads; ++r) {
            values[size_t(r)] = reads[n * size_t(r - 1) + at];
            agree &= values[size_t(r)] == values[0];
        }
        if (agree)
            continue;
        unstable_bytes.push_back(offset + uint32_t(at));
        block[at] = most_read(values);
    }
    return true;
}
