// The checks of a dumped image: header decode, header checksums, blank data
// and the search for a smaller image repeated. The input describes an image large
// enough to repeat: flags, then content tiled over a power-of-two unit of
// whole 8 KB pieces, the unit repeated, and one byte flipped somewhere.
// The scanner is fed in pieces of input-chosen sizes and must agree with a
// single-buffer scan and with sums and CRCs computed the plain way.
#include "checks/image_scan.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <zlib.h>

using checks::ImageScanner;
using checks::ScanResult;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool same(const checks::Digests &a, const checks::Digests &b)
{
    return a.size == b.size && a.crc32 == b.crc32 && a.md5 == b.md5 && a.sha1 == b.sha1 &&
           a.sha256 == b.sha256;
}

// Checks need no coverage feedback, and instrumenting a loop over every
// byte of an image would cost more than the scan it checks.
#if defined(__clang__)
#define DERORUV_NO_COVERAGE __attribute__((no_sanitize("coverage"), noinline))
#else
#define DERORUV_NO_COVERAGE
#endif

// The header checksum's rule, the plain way: the bytes added up.
DERORUV_NO_COVERAGE uint16_t byte_sum(const uint8_t *data, size_t size)
{
    uint16_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = uint16_t(sum + data[i]);
    return sum;
}

// Fills `image` (its memory reused from input to input) as the input says.
// Built with whole-block copies: a loop over every byte would cost more
// than the scans it feeds.
void make_image(FuzzedDataProvider &in, std::vector<uint8_t> &image)
{
    const bool raw = in.ConsumeBool();
    const int unit_shift = in.ConsumeIntegralInRange(0, 2);
    const int repeat_shift = in.ConsumeIntegralInRange(0, 3);
    const bool flip = in.ConsumeBool();
    const size_t flip_at = in.ConsumeIntegral<uint32_t>();
    const std::vector<uint8_t> content =
        in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 4096));
    if (raw || content.empty()) {
        image.assign(content.begin(), content.end());
        return;
    }
    const size_t unit = size_t(ImageScanner::kPiece) << unit_shift;
    image.resize(unit << repeat_shift);
    uint8_t *const u = image.data();
    // The content tiled over the unit: each copy doubles the tiled part.
    size_t tiled = std::min(content.size(), unit);
    std::memcpy(u, content.data(), tiled);
    for (; tiled < unit; tiled += std::min(tiled, unit - tiled))
        std::memcpy(u + tiled, u, std::min(tiled, unit - tiled));
    // Content shorter than the unit repeats inside it; make the unit's end
    // (where the footer lies) its own, the content backwards, so that more
    // than one period shows.
    const size_t own = std::min(content.size(), unit);
    std::reverse_copy(content.begin(), content.begin() + ptrdiff_t(own), u + unit - own);
    for (size_t r = unit; r < image.size(); r += unit)
        std::memcpy(u + r, u, unit);
    if (flip)
        image[flip_at % image.size()] ^= 0xFF;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint64_t smallest = ImageScanner::kPiece << in.ConsumeIntegralInRange(0, 4);
    static std::vector<uint8_t> image;
    make_image(in, image);

    ImageScanner scanner;
    size_t fed = 0;
    while (fed < image.size()) {
        const size_t piece = in.remaining_bytes() > 0 ? in.ConsumeIntegralInRange<size_t>(1, 20000)
                                                      : image.size() - fed;
        const size_t n = std::min(piece, image.size() - fed);
        scanner.add(image.data() + fed, n);
        fed += n;
    }
    const ScanResult r = scanner.finish(smallest);
    const ScanResult whole = checks::scan_buffer(image.data(), image.size(), smallest);

    // Pieces of any size give the result of the whole buffer.
    check(same(r.whole, whole.whole) && same(r.real, whole.real));
    check(r.real_size == whole.real_size && r.computed_checksum == whole.computed_checksum);
    check(r.header.stored_checksum == whole.header.stored_checksum);
    check(r.blank == whole.blank && r.sums.size() == whole.sums.size() &&
          r.doubled.size() == whole.doubled.size());
    for (size_t i = 0; i < r.doubled.size(); ++i)
        check(same(r.doubled[i], whole.doubled[i]));

    // Blank: one value throughout (each byte equals the next), never repeated.
    const bool uniform =
        !image.empty() && std::memcmp(image.data(), image.data() + 1, image.size() - 1) == 0;
    check(r.blank == uniform && (!r.blank || (!r.repeated() && r.blank_byte == image[0])));

    check(r.whole.size == image.size());
    check(r.whole.crc32 == uint32_t(crc32_z(0, image.data(), image.size())));
    check(r.real.size == r.real_size && r.real_size <= image.size());
    if (r.repeated()) {
        check(r.real_size >= smallest && image.size() % r.real_size == 0);
        check(r.real.crc32 == uint32_t(crc32_z(0, image.data(), r.real_size)));
        // Each period equals the one before it.
        check(std::memcmp(image.data() + r.real_size, image.data(), image.size() - r.real_size) ==
              0);
        // The repeated image doubled, short of the whole, each the image's start.
        for (size_t i = 0; i < r.doubled.size(); ++i)
            check(r.doubled[i].size == r.real_size << (i + 1) && r.doubled[i].size < image.size() &&
                  r.doubled[i].crc32 == uint32_t(crc32_z(0, image.data(), r.doubled[i].size)));
        check(r.doubled.empty() ? r.real_size * 2 == image.size()
                                : r.doubled.back().size * 2 == image.size());
    }
    check(r.has_footer == (image.size() >= checks::kFooterSize));
    if (r.has_footer) {
        // Each sum is the plain sum of the image's last bytes but its two
        // last; the first is the whole image's, the verdict's one of them.
        check(!r.sums.empty() && r.sums.front().span == checks::ChecksumSpan::Image &&
              r.sums.front().bytes == image.size());
        // One pass over the image: the other sums from the whole one, or
        // from the first period when the image repeats it (checked above).
        const uint16_t whole_sum = byte_sum(image.data(), image.size() - 2);
        bool verdict_among_them = false;
        for (const checks::ChecksumSum &c : r.sums) {
            check(c.bytes > 2 && c.bytes <= image.size());
            const size_t from = image.size() - c.bytes;
            const uint16_t plain = from == 0 ? whole_sum
                                   : c.span == checks::ChecksumSpan::Repeated
                                       ? byte_sum(image.data(), c.bytes - 2)
                                       : uint16_t(whole_sum - byte_sum(image.data(), from));
            check(plain == c.sum);
            verdict_among_them |= c.span == r.checksum_over && c.bytes == r.checksum_span &&
                                  c.sum == r.computed_checksum;
        }
        check(verdict_among_them);
        check(r.header.stored_checksum ==
              uint16_t(image[image.size() - 2] | image[image.size() - 1] << 8));
    }
    return 0;
}
