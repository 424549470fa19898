// Cost of the dump checks apart from the transfer: the four digests, the
// footer and the repetition test over a 16 MB image fed in 64 KB blocks as a
// dump feeds them, and reading and matching DATs of 10,000 entries. Not a
// test: it prints figures to compare with the targets.
//
//   target: checks of a dump within the program's CPU budget of a dump
//           (12 ms per MB in all, the transfer included);
//           a DAT of 10,000 entries loads well under a second.
#include "checks/dat_match.h"
#include "checks/image_scan.h"
#include "support/dat_writer.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr size_t kImage = 16 * 1024 * 1024;
constexpr size_t kBlock = 65536;
constexpr size_t kEntries = 10000;

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main()
{
    std::vector<uint8_t> image(kImage);
    uint32_t seed = 1;
    for (uint8_t &b : image) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }

    const double cpu0 = cpu_seconds();
    checks::ImageScanner scanner;
    for (size_t at = 0; at < kImage; at += kBlock)
        scanner.add(image.data() + at, kBlock);
    const checks::ScanResult scan = scanner.finish(checks::kSmallestRomImage);
    const double scan_cpu = cpu_seconds() - cpu0;
    std::printf("%-34s %8.2f ms CPU/MB (%.1f MB/s)\n", "checks of a 16 MB dump, 4 hashes",
                scan_cpu * 1000.0 / 16.0, 16.0 / scan_cpu);

    const std::vector<checks::DatEntry> entries = numbered_entries(kEntries);
    bool ok = true;
    for (DatForm form : {DatForm::Clrmamepro, DatForm::Logiqx}) {
        const std::string text = write_dat(form, "Bench", "1", entries);
        checks::Dat dat;
        checks::DatError error;
        const auto wall0 = std::chrono::steady_clock::now();
        ok &= checks::parse_dat(text, dat, error) && dat.entries.size() == kEntries;
        checks::DatSet set;
        set.add(std::move(dat));
        const double load =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const auto match0 = std::chrono::steady_clock::now();
        const checks::DatVerdict verdict = set.match(scan);
        const double match =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - match0).count();
        ok &= verdict.kind == checks::DatVerdict::NotFound;
        std::printf("%-34s %8.1f ms load, %.3f ms match (%zu KB)\n",
                    form == DatForm::Clrmamepro ? "DAT 10000 entries, clrmamepro"
                                                : "DAT 10000 entries, Logiqx XML",
                    load * 1000.0, match * 1000.0, text.size() / 1024);
    }
    return ok ? 0 : 1;
}
