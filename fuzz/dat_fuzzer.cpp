// DAT files and the matcher. Built twice: DAT_PARSER names the form's parser
// (clrmamepro text or Logiqx XML), so that each target has a dictionary of
// its own form. A DAT that parses is loaded into a DatSet, and an image
// carrying each of its first entries' size and hashes must be verified
// against that entry; one with a foreign CRC must not.
#include "checks/dat.h"
#include "checks/dat_match.h"
#include "checks/dat_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace checks;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <size_t N> void from_hex(const std::string &hex, std::array<uint8_t, N> &bytes)
{
    check(hex.empty() || hex.size() == 2 * N);
    for (size_t i = 0; i < hex.size() / 2; ++i)
        bytes[i] = uint8_t(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
}

// What the scanner would report for an image that is exactly `e`.
ScanResult scan_of(const DatEntry &e)
{
    ScanResult scan;
    scan.whole.size = e.size;
    scan.whole.crc32 = e.crc32;
    from_hex(e.md5, scan.whole.md5);
    from_hex(e.sha1, scan.whole.sha1);
    from_hex(e.sha256, scan.whole.sha256);
    scan.real = scan.whole;
    scan.real_size = e.size;
    return scan;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    Dat any;
    DatError any_error;
    parse_dat(text, any, any_error);

    Dat dat;
    DatError error;
    if (!DAT_PARSER(text, dat, error)) {
        check(!error.message.empty() && error.line >= 0);
        dat_error_text("fuzz.dat", error);
        return 0;
    }
    for (const DatEntry &e : dat.entries) {
        check(e.md5.empty() || e.md5.size() == 32);
        check(e.sha1.empty() || e.sha1.size() == 40);
        check(e.sha256.empty() || e.sha256.size() == 64);
    }

    DatSet set;
    set.add(dat);
    check(set.entry_count() == dat.entries.size());
    constexpr size_t kChecked = 4;
    for (size_t i = 0; i < dat.entries.size() && i < kChecked; ++i) {
        const DatEntry &e = dat.entries[i];
        const DatVerdict v = set.match(scan_of(e));
        check(v.kind == DatVerdict::Verified && v.entry);
        check(v.entry->size == e.size && v.entry->crc32 == e.crc32);

        ScanResult bad = scan_of(e);
        bad.whole.crc32 = bad.real.crc32 = ~e.crc32;
        bad.has_footer = true;
        bad.checksum = ChecksumState::Mismatch;
        const DatVerdict w = set.match(bad);
        check(w.kind != DatVerdict::NoDats && w.same_size >= 1);
        check(w.kind != DatVerdict::Verified || w.entry->crc32 == ~e.crc32);
    }
    return 0;
}
