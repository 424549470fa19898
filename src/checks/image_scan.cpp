/*
 * Takes a byte stream in chunks of any length, cuts it at piece boundaries and updates the
 * per-piece CRCs and sums, the running digests, the one-value flag and a rolling tail. The cuts
 * matter: through them the size lands exactly on each power-of-two length, where a prefix digest
 * is saved. finish works from this state alone to find a repeated image, combine piece values and
 * choose the sum the verdict rests on. It changes nothing, so more data may be added after it.
 */
#include "checks/image_scan.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

namespace checks {

namespace {

bool is_power_of_two(uint64_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

} // namespace

void ImageScanner::add(const uint8_t *data, size_t size)
{
    while (size > 0) {
        // room is 1 to kPiece, never 0, so the loop always advances and add_within_piece gets at
        // least one byte.
        const size_t room = size_t(kPiece - size_ % kPiece);
        const size_t take = std::min(room, size);
        add_within_piece(data, take);
        data += take;
        size -= take;
    }
}

void ImageScanner::add_within_piece(const uint8_t *data, size_t size)
{
    if (size_ % kPiece == 0)
        pieces_.push_back(Piece{uint32_t(crc32_z(0, nullptr, 0)), 0});
    Piece &piece = pieces_.back();
    piece.crc = uint32_t(crc32_z(piece.crc, data, size));
    // At most 8192 * 255 = 2088960 per piece, well inside 32 bits.
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += data[i];
    piece.sum += sum;
    if (size_ == 0)
        first_ = data[0];
    // One value throughout: each byte equals the next (memcmp, not a loop
    // of our own per byte).
    if (uniform_)
        uniform_ = data[0] == first_ && std::memcmp(data, data + 1, size - 1) == 0;
    hasher_.update(data, size);

    // Keep the last footer-size bytes seen.
    if (size >= kFooterSize) {
        std::memcpy(tail_.data(), data + size - kFooterSize, kFooterSize);
    } else {
        // A short chunk slides the older bytes left over themselves, hence memmove, and the new
        // bytes fill the end.
        std::memmove(tail_.data(), tail_.data() + size, kFooterSize - size);
        std::memcpy(tail_.data() + kFooterSize - size, data, size);
    }
    size_ += size;
    if (size_ % kPiece == 0 && is_power_of_two(size_ / kPiece))
        prefixes_.push_back(hasher_.peek());
}

uint32_t ImageScanner::crc_of(size_t first, size_t count) const
{
    // Pieces other than the last are all kPiece long.
    const size_t end = first + count;
    uint32_t crc = uint32_t(crc32_z(0, nullptr, 0));
    // Appending a CRC needs the length of the appended part. The operator for a full piece is
    // built once; only a partial last piece needs its own.
    const uLong full_op = crc32_combine_gen(z_off_t(kPiece));
    for (size_t i = first; i < end; ++i) {
        const bool partial = i + 1 == pieces_.size() && size_ % kPiece != 0;
        const uLong op = partial ? crc32_combine_gen(z_off_t(size_ % kPiece)) : full_op;
        crc = uint32_t(crc32_combine_op(crc, pieces_[i].crc, op));
    }
    return crc;
}

uint32_t ImageScanner::sum_of(size_t first, size_t count) const
{
    uint32_t sum = 0;
    for (size_t i = first; i < first + count; ++i)
        sum += pieces_[i].sum;
    return sum;
}

bool ImageScanner::repeats_with(uint64_t period) const
{
    // Each piece is compared with the one a period earlier, so equality chains back to the first
    // period. The bytes are not kept; CRC and sum stand for them.
    const size_t n = size_t(period / kPiece);
    for (size_t i = n; i < pieces_.size(); ++i)
        if (!(pieces_[i] == pieces_[i - n]))
            return false;
    return true;
}

ScanResult ImageScanner::finish(uint64_t smallest) const
{
    ScanResult r;
    r.whole = hasher_.peek();
    r.whole.crc32 = crc_of(0, pieces_.size());
    r.real_size = size_;
    r.real = r.whole;
    r.blank = size_ > 0 && uniform_;
    r.blank_byte = first_;

    // Halve while the halves are equal: a power-of-two image of whole pieces.
    const uint64_t floor = std::max<uint64_t>(smallest, kPiece);
    if (!r.blank && size_ % kPiece == 0 && is_power_of_two(size_)) {
        // Eight copies of 64 KB: period goes from 0x80000 to 0x40000, 0x20000 and 0x10000, where a
        // 64 KB floor stops it.
        uint64_t period = size_;
        while (period / 2 >= floor && repeats_with(period / 2))
            period /= 2;
        if (period < size_) {
            r.real_size = period;
            // prefixes_[i] covers kPiece << i bytes, so a period of 0x10000 gives index 3. Its
            // crc32 is still 0 and comes from the pieces.
            size_t index = 0;
            while ((kPiece << index) < period)
                ++index;
            r.real = prefixes_[index];
            r.real.crc32 = crc_of(0, size_t(period / kPiece));
            for (uint64_t p = period * 2; p < size_; p *= 2) {
                r.doubled.push_back(prefixes_[++index]);
                r.doubled.back().crc32 = crc_of(0, size_t(p / kPiece));
            }
        }
    }

    r.has_footer = size_ >= kFooterSize;
    if (!r.has_footer)
        return r;
    r.header = decode_footer(tail_.data());
    // The stored sum leaves out its own two bytes, the last of the image.
    const uint32_t stored_bytes = uint32_t(tail_[kFooterSize - 2] + tail_[kFooterSize - 1]);
    const auto sum_of_last = [&](ChecksumSpan span, uint64_t bytes) {
        // Rounded up so that a partial last piece is included.
        const size_t count = size_t((bytes + kPiece - 1) / kPiece);
        const uint32_t sum = sum_of(pieces_.size() - count, count);
        r.sums.push_back({span, bytes, uint16_t(sum - stored_bytes)});
    };
    sum_of_last(ChecksumSpan::Image, size_);
    if (r.repeated())
        sum_of_last(ChecksumSpan::Repeated, r.real_size);
    // The header's ROM, the image's end, when that is whole pieces of a
    // larger image that does not repeat it.
    const uint64_t described = r.header.rom_size;
    if (described != 0 && described < size_ && described != r.real_size &&
        described % kPiece == 0 && size_ % kPiece == 0)
        sum_of_last(ChecksumSpan::Header, described);

    const uint16_t stored = r.header.stored_checksum;
    const auto matched = std::find_if(r.sums.begin(), r.sums.end(),
                                      [stored](const ChecksumSum &c) { return c.sum == stored; });
    // The first match in push order wins, so the whole image goes first; its sum is always present
    // for front().
    const ChecksumSum &basis = matched != r.sums.end() ? *matched : r.sums.front();
    r.checksum_over = basis.span;
    r.checksum_span = basis.bytes;
    r.computed_checksum = basis.sum;
    // A stored 0 gives NotSet even when a computed sum is 0 too.
    r.checksum = stored == 0               ? ChecksumState::NotSet
                 : matched != r.sums.end() ? ChecksumState::Match
                                           : ChecksumState::Mismatch;
    return r;
}

ScanResult scan_buffer(const uint8_t *data, size_t size, uint64_t smallest)
{
    ImageScanner scanner;
    scanner.add(data, size);
    return scanner.finish(smallest);
}

} // namespace checks
