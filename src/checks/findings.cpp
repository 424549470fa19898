#include "checks/findings.h"

namespace checks {

namespace {

// The smallest dump size the ROM SIZE setting offers.
constexpr uint64_t kSmallestDump = 0x80000;

// Whether the header agrees that the repeated image is the whole ROM: it
// gives that size, or the smallest size it can give for a smaller image
// (a 64 KB game has no size code of its own).
bool header_agrees(uint64_t header_size, uint64_t real_size)
{
    return header_size == real_size ||
           (header_size == uint64_t(kRomSizeCodes.front().size) && real_size < header_size);
}

} // namespace

SizeFindings size_findings(const ScanResult &scan, bool rom)
{
    SizeFindings f;
    f.dumped = scan.whole.size;
    f.real_size = scan.real_size;
    f.repeated = scan.repeated();
    f.blank = scan.blank;
    f.blank_byte = scan.blank_byte;
    if (!rom || !scan.has_footer || scan.blank)
        return f;
    f.header_size = scan.header.rom_size;
    if (f.header_size == 0)
        return f;
    const bool whole_sum_matches =
        scan.checksum == ChecksumState::Match && scan.checksum_over == ChecksumSpan::Image;
    f.incomplete = f.header_size > f.dumped && !whole_sum_matches;
    f.oversized = !f.repeated && f.header_size < f.dumped;
    if (f.incomplete) {
        f.suggested_size = kSmallestDump;
        while (f.suggested_size < f.header_size)
            f.suggested_size *= 2;
    }
    const bool repeated_sum_matches =
        scan.checksum == ChecksumState::Match && scan.checksum_over == ChecksumSpan::Repeated;
    f.trim_agrees =
        f.repeated && (repeated_sum_matches || (header_agrees(f.header_size, f.real_size) &&
                                                scan.checksum != ChecksumState::Mismatch));
    return f;
}

} // namespace checks
