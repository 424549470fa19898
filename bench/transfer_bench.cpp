// Each transfer of the program against its floor, side by side on the same
// FUSE-mounted virtual reader: the program's worker, then the bare file
// operations the reader protocol needs for the same transfer (bench/floor.h),
// alternating, N times. Prints the minimum and median of both, the ratio of
// each pair, the program's CPU per MB and, for FLASH, the median time of its
// programming phase. The rows marked "USB link" run on a reader modelling a
// real reader's USB full-speed link; the figures the model gives are
// measured and printed first.
//
//   transfer_bench [--repeats N] [--json] [--only TEXT]
//
// The reader holds a random 16 MB ROM whose header names no save memory;
// the rows marked "mask ROM" use a 1 MB mask ROM whose header is right, as
// a dump sized by the cartridge finds it (what looking past the header for
// more data costs shows in their ratio).
// A dump or save read of the program and of the floor must leave the same
// bytes in their files (and a dump the cartridge's ROM), or the row fails.
// Runs in a mount namespace of its own, so it talks to its own mount only.
// Not a test: the figures are compared with the targets by the reader.
// A new figure is one more row of cases() below.
#include "checks/game_info.h"
#include "device/cartridge_map.h"
#include "floor.h"
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "support/mounted_reader.h"
#include "support/worker_run.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMB = 1024 * 1024;
constexpr int kRomBytes = 16 * kMB;
constexpr int kSaveSize = 512 * 1024;
constexpr uint8_t kProgramStable = 0x0A;
constexpr uint8_t kProgramFast = 0x0C; // the bench's chip (01:7E) is of the fast class
// A homebrew image padded to its ROM size: 512 KB of data at its end (where
// the header is), 0xFF before.
constexpr int kPaddedData = 512 * 1024;

// The reader's link: as fast as the machine allows, or as slow as a real
// reader's USB full-speed link, where what the program adds to the protocol
// weighs as it does for a user.
enum class Link { Unlimited, UsbFullSpeed };
// The cartridge in the reader.
enum class BenchCartridge { Random16MbFlash, MaskRom1Mb };

// One transfer: the program's run and its floor on the same reader. After
// the pairs, `same_result` (if any) compares what both left in their files.
struct Case {
    std::string name;
    int bytes;
    double target; // ratio to the floor; 0: none
    std::function<SampleRun(const QString &dir)> product;
    std::function<bool(Floor &, const QString &dir)> floor;
    Link link = Link::Unlimited;
    std::function<bool(const QString &dir)> same_result = {};
    BenchCartridge cartridge = BenchCartridge::Random16MbFlash;
};

// The native host and clock: the bench talks to its own mount only.
const ReaderSetup &setup()
{
    static const ReaderSetup native = native_reader_setup();
    return native;
}

// The cartridge's ROM: random, but for a header that names no save memory,
// so that a save write without a RAM SIZE asks the cartridge for its size.
const Bytes &cartridge_rom()
{
    static const Bytes rom = [] {
        Bytes r = random_bytes(kRomBytes, 3);
        const int last_kilobyte = kRomBytes - 1024;
        r[size_t(last_kilobyte + cartridge::kHeaderOffset + kHeaderSaveTypeCode)] = 0x00;
        return r;
    }();
    return rom;
}

// A 1 MB mask ROM whose header gives its size (code 3), its stored sum the
// whole image's.
const Bytes &mask_rom()
{
    static const Bytes rom = rom_with_size_code(kMB, 0x03, 9);
    return rom;
}

// Both files hold the same bytes, and `expected` when given.
bool same_files(const QString &a, const QString &b, const Bytes *expected = nullptr)
{
    const Bytes one = read_file(a);
    return !one.empty() && one == read_file(b) && (!expected || one == *expected);
}

SampleRun dump(const QString &dir, int bytes)
{
    SampleRun run{std::make_unique<ReadROMThread>(setup()), {}};
    run.request.file = dir + "/dump.ws";
    run.request.rom_size = bytes;
    return run;
}

bool dump_floor(Floor &f, const QString &dir, int bytes)
{
    return f.dump(bytes, (dir + "/floor.ws").toStdString());
}

bool dumped_alike(const QString &dir, int bytes)
{
    const Bytes &rom = cartridge_rom();
    const Bytes top(rom.end() - bytes, rom.end());
    return same_files(dir + "/dump.ws", dir + "/floor.ws", &top);
}

// A dump whose size comes from the cartridge, as deroruv-cli's --size auto
// takes it: the header, and the search for data past its size.
SampleRun dump_sized_by_cartridge(const QString &dir)
{
    SampleRun run = dump(dir, 0);
    run.request.size_from_header = true;
    return run;
}

// An image of `bytes` whose first `blank` bytes are 0xFF, the rest random.
SampleRun flash(const QString &dir, int bytes, bool stable, int blank = 0)
{
    SampleRun run{std::make_unique<WriteFlashThread>(setup()), {}};
    run.request.file = dir + "/image.ws";
    Bytes image = random_bytes(bytes, 1);
    std::fill_n(image.begin(), blank, 0xFF);
    write_file(run.request.file, image);
    run.request.file_size = bytes;
    run.request.stable = stable;
    run.request.verify = true;
    return run;
}

SampleRun read_save(const QString &dir)
{
    SampleRun run{std::make_unique<ReadRamThread>(setup()), {}};
    run.request.file = dir + "/out.sav";
    run.request.ram_size = kSaveSize;
    run.request.ram_type = 1;
    return run;
}

bool read_save_floor(Floor &f, const QString &dir)
{
    return f.save_read(kSaveSize, (dir + "/floor.sav").toStdString());
}

bool read_alike(const QString &dir)
{
    return same_files(dir + "/out.sav", dir + "/floor.sav");
}

SampleRun write_save(const QString &dir)
{
    SampleRun run{std::make_unique<WriteRamThread>(setup()), {}};
    run.request.file = dir + "/in.sav";
    write_file(run.request.file, random_bytes(kSaveSize, 2));
    run.request.file_size = kSaveSize;
    // The RAM SIZE given, as the command line gives the file's.
    run.request.ram_size = kSaveSize;
    return run;
}

// A 64 KB save written as the window writes it by default, with its
// backup (each page read twice) and the verify switched on, RAM SIZE
// NONE (the cartridge is asked for its size). With `same`, the save
// memory already holds the file; otherwise another save each run.
SampleRun write_save_as_window(const QString &dir, bool same)
{
    static uint32_t runs = 0;
    const Bytes save = random_bytes(kBlock, same ? 4 : 100 + runs++);
    const QString file = dir + "/window.sav";
    write_file(file, save);
    if (same) {
        // Put in place before the clock starts.
        WriteRamThread put(setup());
        OperationRequest r;
        r.file = file;
        r.file_size = kBlock;
        r.ram_size = kBlock;
        run_worker(put, r);
    }
    SampleRun run{std::make_unique<WriteRamThread>(setup()), {}};
    run.request.file = file;
    run.request.file_size = kBlock;
    run.request.backup = true;
    run.request.verify = true;
    return run;
}

std::vector<Case> cases()
{
    std::vector<Case> list;
    for (int mb : {1, 4, 16})
        list.push_back({"dump " + std::to_string(mb) + " MB", mb * kMB,
                        mb == 16  ? 1.02
                        : mb == 1 ? 1.10
                                  : 0,
                        [mb](const QString &dir) { return dump(dir, mb * kMB); },
                        [mb](Floor &f, const QString &dir) { return dump_floor(f, dir, mb * kMB); },
                        Link::Unlimited,
                        [mb](const QString &dir) { return dumped_alike(dir, mb * kMB); }});
    list.push_back({"save read 512 KB", kSaveSize, 1.05, read_save, read_save_floor,
                    Link::Unlimited, read_alike});
    list.push_back({"save write 512 KB", kSaveSize, 1.05, write_save,
                    [](Floor &f, const QString &) { return f.save_write(kSaveSize); }});
    // The largest chip the program knows holds 8 MB: the "16 MB" flash
    // figure is taken at 8 MB.
    for (int mb : {1, 8})
        for (bool stable : {true, false})
            list.push_back(
                {"flash+verify " + std::to_string(mb) + " MB " + (stable ? "stable" : "fast"),
                 mb * kMB, mb == 8 ? 1.03 : 0,
                 [mb, stable](const QString &dir) { return flash(dir, mb * kMB, stable); },
                 [mb, stable](Floor &f, const QString &) {
                     return stable ? f.flash(mb * kMB, kProgramStable, 500, 0, true)
                                   : f.flash(mb * kMB, kProgramFast, 480, 0, true);
                 }});
    list.push_back({"dump 1 MB, USB link", kMB, 0,
                    [](const QString &dir) { return dump(dir, kMB); },
                    [](Floor &f, const QString &dir) { return dump_floor(f, dir, kMB); },
                    Link::UsbFullSpeed, [](const QString &dir) { return dumped_alike(dir, kMB); }});
    list.push_back({"save read 512 KB, USB link", kSaveSize, 0, read_save, read_save_floor,
                    Link::UsbFullSpeed, read_alike});
    // The header read and the data past it looked for, against the bare
    // dump of the 1 MB: one mirrored bank and the one it mirrors.
    list.push_back(
        {"dump 1 MB sized by the cartridge, mask ROM, USB link", kMB, 0, dump_sized_by_cartridge,
         [](Floor &f, const QString &dir) { return dump_floor(f, dir, kMB); }, Link::UsbFullSpeed,
         [](const QString &dir) {
             return same_files(dir + "/dump.ws", dir + "/floor.ws", &mask_rom());
         },
         BenchCartridge::MaskRom1Mb});
    list.push_back({"save write 512 KB, USB link", kSaveSize, 0, write_save,
                    [](Floor &f, const QString &) { return f.save_write(kSaveSize); },
                    Link::UsbFullSpeed});
    // The window's Write RAM with backup and verify, against the bare write.
    for (bool same : {false, true})
        list.push_back(
            {std::string("save write 64 KB backup+verify") + (same ? " again" : "") + ", USB link",
             kBlock, 0, [same](const QString &dir) { return write_save_as_window(dir, same); },
             [](Floor &f, const QString &) { return f.save_write(kBlock); }, Link::UsbFullSpeed});
    list.push_back(
        {"flash+verify 1 MB stable, USB link", kMB, 0,
         [](const QString &dir) { return flash(dir, kMB, true); },
         [](Floor &f, const QString &) { return f.flash(kMB, kProgramStable, 500, 0, true); },
         Link::UsbFullSpeed});
    // A full image, and one padded with 0xFF to 8 MB: the floor sends the
    // padded image's blocks of data alone.
    for (bool padded : {false, true}) {
        const int blank = padded ? 8 * kMB - kPaddedData : 0;
        list.push_back(
            {std::string("flash+verify 8 MB ") + (padded ? "padded" : "full") + " stable, USB link",
             8 * kMB, 0, [blank](const QString &dir) { return flash(dir, 8 * kMB, true, blank); },
             [blank](Floor &f, const QString &) {
                 return f.flash(8 * kMB, kProgramStable, 500, blank / kBlock, true);
             },
             Link::UsbFullSpeed});
    }
    return list;
}

double seconds_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

struct Result {
    const Case *c;
    std::vector<double> product, floor, ratio, cpu_ms_per_mb, programming;
    bool ok = true;
};

Result measure(const Case &c, int repeats, const QString &dir, Floor &floor)
{
    Result r{&c, {}, {}, {}, {}, {}};
    // One unmeasured run of each warms caches and builds the floor's sectors.
    SampleRun warm_up = c.product(dir);
    r.ok &= run_worker(*warm_up.worker, warm_up.request).result() == 1 && c.floor(floor, dir);
    for (int i = 0; i < repeats; ++i) {
        SampleRun run = c.product(dir);
        // FLASH's programming phase: from its start to the verify's (or the end).
        double programming_start = 0, programming_end = 0;
        QObject::connect(
            run.worker.get(), &TransferWorker::phase_started, run.worker.get(),
            [&](TransferWorker::Phase phase) {
                if (phase == TransferWorker::Phase::Program)
                    programming_start = seconds_now();
                else if (programming_start > 0 && programming_end == 0)
                    programming_end = seconds_now();
            },
            Qt::DirectConnection);
        const double cpu0 = cpu_seconds(), t0 = seconds_now();
        r.ok &= run_worker(*run.worker, run.request).result() == 1;
        const double product = seconds_now() - t0, cpu = cpu_seconds() - cpu0;
        if (programming_start > 0)
            r.programming.push_back((programming_end > 0 ? programming_end : t0 + product) -
                                    programming_start);
        const double t1 = seconds_now();
        r.ok &= c.floor(floor, dir);
        const double bare = seconds_now() - t1;
        r.product.push_back(product);
        r.floor.push_back(bare);
        r.ratio.push_back(product / bare);
        r.cpu_ms_per_mb.push_back(cpu * 1000.0 * kMB / c.bytes);
    }
    if (c.same_result)
        r.ok &= c.same_result(dir);
    return r;
}

void print_table(FILE *out, const std::vector<Result> &results, int repeats)
{
    std::fprintf(out, "%d pairs each, program then floor; times in ms\n", repeats);
    std::fprintf(out, "%-46s %9s %9s %9s %9s %7s %7s %7s %9s %10s %7s\n", "transfer", "prog min",
                 "prog med", "floor min", "floor med", "ratio", "r min", "r max", "CPU ms/MB",
                 "prog phase", "target");
    for (const Result &r : results) {
        char target[16] = "";
        if (r.c->target > 0)
            std::snprintf(target, sizeof target, "%.2f%s", r.c->target,
                          median(r.ratio) <= r.c->target ? "" : " !");
        char programming[16] = "";
        if (!r.programming.empty())
            std::snprintf(programming, sizeof programming, "%.1f", median(r.programming) * 1e3);
        std::fprintf(out, "%-46s %9.1f %9.1f %9.1f %9.1f %7.3f %7.3f %7.3f %9.2f %10s %7s%s\n",
                     r.c->name.c_str(), minimum(r.product) * 1e3, median(r.product) * 1e3,
                     minimum(r.floor) * 1e3, median(r.floor) * 1e3, median(r.ratio),
                     minimum(r.ratio), *std::max_element(r.ratio.begin(), r.ratio.end()),
                     median(r.cpu_ms_per_mb), programming, target, r.ok ? "" : "  FAILED");
    }
}

void print_json(FILE *out, const std::vector<Result> &results, int repeats)
{
    const auto list = [](const std::vector<double> &v, double scale) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? ", " : "") + std::to_string(v[i] * scale);
        return s + "]";
    };
    std::fprintf(out, "{\"repeats\": %d, \"transfers\": [\n", repeats);
    for (size_t i = 0; i < results.size(); ++i) {
        const Result &r = results[i];
        std::fprintf(out,
                     "  {\"name\": \"%s\", \"bytes\": %d, \"ok\": %s, \"target_ratio\": %.2f,\n"
                     "   \"program_ms\": {\"min\": %.3f, \"median\": %.3f, \"runs\": %s},\n"
                     "   \"floor_ms\": {\"min\": %.3f, \"median\": %.3f, \"runs\": %s},\n"
                     "   \"ratio\": {\"median\": %.4f, \"min\": %.4f, \"pairs\": %s},\n"
                     "   \"program_cpu_ms_per_mb\": %.3f, \"programming_ms_median\": %.3f}%s\n",
                     r.c->name.c_str(), r.c->bytes, r.ok ? "true" : "false", r.c->target,
                     minimum(r.product) * 1e3, median(r.product) * 1e3,
                     list(r.product, 1e3).c_str(), minimum(r.floor) * 1e3, median(r.floor) * 1e3,
                     list(r.floor, 1e3).c_str(), median(r.ratio), minimum(r.ratio),
                     list(r.ratio, 1).c_str(), median(r.cpu_ms_per_mb), median(r.programming) * 1e3,
                     i + 1 < results.size() ? "," : "");
    }
    std::fprintf(out, "]}\n");
}

// The padded image's programming against the full one's, on the USB link.
void print_padded_flash(FILE *out, const std::vector<Result> &results)
{
    const auto programming = [&results](const char *which) {
        for (const Result &r : results)
            if (r.c->name == std::string("flash+verify 8 MB ") + which + " stable, USB link")
                return median(r.programming);
        return 0.0;
    };
    const double padded = programming("padded"), full = programming("full");
    if (padded > 0 && full > 0)
        std::fprintf(out,
                     "8 MB padded image (512 KB of data): %.3f of the full image's "
                     "programming time (target 0.20)%s\n",
                     padded / full, padded / full <= 0.20 ? "" : " !");
}

} // namespace

int main(int argc, char *argv[])
{
    // Before any thread starts; MountedReader says when it could not be had.
    enter_private_mounts();
    QCoreApplication app(argc, argv);
    int repeats = 15;
    bool json = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--repeats") && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--json"))
            json = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr, "usage: transfer_bench [--repeats N] [--json] [--only TEXT]\n");
            return 2;
        }
    }
    // The program prints a line per drive it looks at: keep the report apart.
    std::fflush(stdout);
    FILE *report = fdopen(dup(STDOUT_FILENO), "w");
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    close(quiet);
    // Save backups and the cartridge's ROM go to a folder of the bench's own.
    QTemporaryDir data;
    const QString rom = data.filePath("cartridge.ws");
    const QString mask = data.filePath("mask.ws");
    if (!data.isValid() || !write_file(rom, cartridge_rom()) || !write_file(mask, mask_rom())) {
        std::fprintf(stderr, "transfer_bench: no temporary folder\n");
        return 1;
    }
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const std::vector<Case> all = cases();
    std::vector<Result> results;
    std::string link_figures;
    bool ok = true;
    // One reader mounted at a time: the program takes the first it finds.
    for (BenchCartridge cartridge : {BenchCartridge::Random16MbFlash, BenchCartridge::MaskRom1Mb})
        for (Link link : {Link::Unlimited, Link::UsbFullSpeed}) {
            std::vector<const Case *> chosen;
            for (const Case &c : all)
                if (c.link == link && c.cartridge == cartridge &&
                    (only.empty() || c.name.find(only) != std::string::npos))
                    chosen.push_back(&c);
            if (chosen.empty())
                continue;
            const QStringList kind = cartridge == BenchCartridge::MaskRom1Mb
                                         ? QStringList{"--rom", mask, "--mask-rom"}
                                         : QStringList{"--rom", rom, "--flash", "01:7E"};
            MountedReader mount(WSC_VIRTUAL_READER,
                                kind + QStringList{"--sram", QString::number(kSaveSize),
                                                   "--erase-time", "0", "--link",
                                                   link == Link::UsbFullSpeed ? "usb-fs" : "none"});
            if (!mount.ok()) {
                std::fprintf(stderr, "transfer_bench: %s\n", mount.error().constData());
                return 1;
            }
            Floor floor(mount.mount_point().toStdString());
            if (link == Link::UsbFullSpeed) {
                double rate = 0, command_ms = 0;
                ok &= floor.measure_link(16, &rate, &command_ms);
                char line[160];
                std::snprintf(line, sizeof line,
                              "USB link as modelled: 64 KB window reads at %.0f B/s (%.3f MB/s), "
                              "%.2f ms per 512-byte command\n",
                              rate, rate / 1e6, command_ms);
                link_figures = line;
            }
            for (const Case *c : chosen) {
                results.push_back(measure(*c, repeats, mount.file_path(""), floor));
                ok &= results.back().ok;
            }
        }
    if (json) {
        print_json(report, results, repeats);
    } else {
        std::fputs(link_figures.c_str(), report);
        print_table(report, results, repeats);
        print_padded_flash(report, results);
    }
    std::fclose(report);
    return ok ? 0 : 1;
}
