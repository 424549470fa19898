#include "checks/findings.h"

namespace checks {

namespace {

// The smallest dump size the ROM SIZE setting offers.
constexpr uint64_t kSmallestDump = 0x80000;

} // namespace

SizeFindings size_findings(const ScanResult &scan, bool rom)
{
    SizeFindings f;
    f.dumped = scan.whole.size;
    f.real_size = scan.real_size;
    f.repeated = scan.repeated();
    if (!rom || !scan.has_footer)
        return f;
    f.header_size = scan.header.rom_size;
    if (f.header_size == 0)
        return f;
    f.incomplete = f.header_size > f.dumped;
    f.oversized = !f.repeated && f.header_size < f.dumped;
    if (f.incomplete) {
        f.suggested_size = kSmallestDump;
        while (f.suggested_size < f.header_size)
            f.suggested_size *= 2;
    }
    f.trim_agrees =
        f.repeated && f.header_size == f.real_size && scan.checksum != ChecksumState::Mismatch;
    return f;
}

} // namespace checks
