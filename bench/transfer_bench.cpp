// Each transfer of the program against its floor, side by side on the same
// FUSE-mounted virtual reader: the program's worker, then the bare file
// operations the reader protocol needs for the same transfer (bench/floor.h),
// alternating, N times. Prints the minimum and median of both, the ratio of
// each pair, and the program's CPU per MB. The rows marked "USB link" run on
// a reader modelling a real reader's USB full-speed link (about 1 MB/s).
//
//   transfer_bench [--repeats N] [--json] [--only TEXT]
//
// Runs in a mount namespace of its own, so it talks to its own mount only.
// Not a test: the figures are compared with the targets by the reader.
// A new figure is one more row of cases() below.
#include "floor.h"
#include "operations/ReadROMThread.h"
#include "operations/ReadRamThread.h"
#include "operations/WriteFlashThread.h"
#include "operations/WriteRamThread.h"
#include "support/mounted_reader.h"
#include "support/worker_run.h"

#include <QCoreApplication>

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
constexpr int kSaveSize = 512 * 1024;
constexpr uint8_t kProgramStable = 0x0A;
constexpr uint8_t kProgramFast = 0x0C; // the bench's chip (01:7E) is of the fast class

// The reader's link: as fast as the machine allows, or as slow as a real
// reader's USB full-speed link, where what the program adds to the protocol
// weighs as it does for a user.
enum class Link { Unlimited, UsbFullSpeed };

// One transfer: the program's run and its floor on the same reader.
struct Case {
    std::string name;
    int bytes;
    double target; // ratio to the floor; 0: none
    std::function<SampleRun(const QString &dir)> product;
    std::function<bool(Floor &)> floor;
    Link link = Link::Unlimited;
};

// The native host and clock: the bench talks to its own mount only.
const ReaderSetup &setup()
{
    static const ReaderSetup native = native_reader_setup();
    return native;
}

SampleRun dump(const QString &dir, int bytes)
{
    SampleRun run{std::make_unique<ReadROMThread>(setup()), {}};
    run.request.file = dir + "/dump.ws";
    run.request.rom_size = bytes;
    return run;
}

SampleRun flash(const QString &dir, int bytes, bool stable)
{
    SampleRun run{std::make_unique<WriteFlashThread>(setup()), {}};
    run.request.file = dir + "/image.ws";
    write_file(run.request.file, random_bytes(bytes, 1));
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

SampleRun write_save(const QString &dir)
{
    SampleRun run{std::make_unique<WriteRamThread>(setup()), {}};
    run.request.file = dir + "/in.sav";
    write_file(run.request.file, random_bytes(kSaveSize, 2));
    run.request.file_size = kSaveSize;
    // The reader's header declares no save: the size is the file's, as the
    // command line gives it.
    run.request.ram_size = kSaveSize;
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
                        [mb](Floor &f) { return f.dump(mb * kMB); }});
    list.push_back({"save read 512 KB", kSaveSize, 1.05, read_save,
                    [](Floor &f) { return f.save_read(kSaveSize); }});
    list.push_back({"save write 512 KB", kSaveSize, 1.05, write_save,
                    [](Floor &f) { return f.save_write(kSaveSize); }});
    // The largest chip the program knows holds 8 MB: the "16 MB" flash
    // figure is taken at 8 MB.
    for (int mb : {1, 8})
        for (bool stable : {true, false})
            list.push_back(
                {"flash+verify " + std::to_string(mb) + " MB " + (stable ? "stable" : "fast"),
                 mb * kMB, mb == 8 ? 1.03 : 0,
                 [mb, stable](const QString &dir) { return flash(dir, mb * kMB, stable); },
                 [mb, stable](Floor &f) {
                     return stable ? f.flash_and_verify(mb * kMB, kProgramStable, 500)
                                   : f.flash_and_verify(mb * kMB, kProgramFast, 480);
                 }});
    list.push_back({"dump 1 MB, USB link", kMB, 0,
                    [](const QString &dir) { return dump(dir, kMB); },
                    [](Floor &f) { return f.dump(kMB); }, Link::UsbFullSpeed});
    list.push_back({"save read 512 KB, USB link", kSaveSize, 0, read_save,
                    [](Floor &f) { return f.save_read(kSaveSize); }, Link::UsbFullSpeed});
    list.push_back({"save write 512 KB, USB link", kSaveSize, 0, write_save,
                    [](Floor &f) { return f.save_write(kSaveSize); }, Link::UsbFullSpeed});
    list.push_back({"flash+verify 1 MB stable, USB link", kMB, 0,
                    [](const QString &dir) { return flash(dir, kMB, true); },
                    [](Floor &f) { return f.flash_and_verify(kMB, kProgramStable, 500); },
                    Link::UsbFullSpeed});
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
    std::vector<double> product, floor, ratio, cpu_ms_per_mb;
    bool ok = true;
};

Result measure(const Case &c, int repeats, const QString &dir, Floor &floor)
{
    Result r{&c, {}, {}, {}, {}};
    // One unmeasured run of each warms caches and builds the floor's sectors.
    SampleRun warm_up = c.product(dir);
    r.ok &= run_worker(*warm_up.worker, warm_up.request).result() == 1 && c.floor(floor);
    for (int i = 0; i < repeats; ++i) {
        SampleRun run = c.product(dir);
        const double cpu0 = cpu_seconds(), t0 = seconds_now();
        r.ok &= run_worker(*run.worker, run.request).result() == 1;
        const double product = seconds_now() - t0, cpu = cpu_seconds() - cpu0;
        const double t1 = seconds_now();
        r.ok &= c.floor(floor);
        const double bare = seconds_now() - t1;
        r.product.push_back(product);
        r.floor.push_back(bare);
        r.ratio.push_back(product / bare);
        r.cpu_ms_per_mb.push_back(cpu * 1000.0 * kMB / c.bytes);
    }
    return r;
}

void print_table(FILE *out, const std::vector<Result> &results, int repeats)
{
    std::fprintf(out, "%d pairs each, program then floor; times in ms\n", repeats);
    std::fprintf(out, "%-26s %9s %9s %9s %9s %7s %7s %7s %9s %7s\n", "transfer", "prog min",
                 "prog med", "floor min", "floor med", "ratio", "r min", "r max", "CPU ms/MB",
                 "target");
    for (const Result &r : results) {
        char target[16] = "";
        if (r.c->target > 0)
            std::snprintf(target, sizeof target, "%.2f%s", r.c->target,
                          median(r.ratio) <= r.c->target ? "" : " !");
        std::fprintf(out, "%-26s %9.1f %9.1f %9.1f %9.1f %7.3f %7.3f %7.3f %9.2f %7s%s\n",
                     r.c->name.c_str(), minimum(r.product) * 1e3, median(r.product) * 1e3,
                     minimum(r.floor) * 1e3, median(r.floor) * 1e3, median(r.ratio),
                     minimum(r.ratio), *std::max_element(r.ratio.begin(), r.ratio.end()),
                     median(r.cpu_ms_per_mb), target, r.ok ? "" : "  FAILED");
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
                     "   \"program_cpu_ms_per_mb\": %.3f}%s\n",
                     r.c->name.c_str(), r.c->bytes, r.ok ? "true" : "false", r.c->target,
                     minimum(r.product) * 1e3, median(r.product) * 1e3,
                     list(r.product, 1e3).c_str(), minimum(r.floor) * 1e3, median(r.floor) * 1e3,
                     list(r.floor, 1e3).c_str(), median(r.ratio), minimum(r.ratio),
                     list(r.ratio, 1).c_str(), median(r.cpu_ms_per_mb),
                     i + 1 < results.size() ? "," : "");
    }
    std::fprintf(out, "]}\n");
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
    const std::vector<Case> all = cases();
    std::vector<Result> results;
    bool ok = true;
    // One reader mounted at a time: the program takes the first it finds.
    for (Link link : {Link::Unlimited, Link::UsbFullSpeed}) {
        std::vector<const Case *> chosen;
        for (const Case &c : all)
            if (c.link == link && (only.empty() || c.name.find(only) != std::string::npos))
                chosen.push_back(&c);
        if (chosen.empty())
            continue;
        MountedReader mount(WSC_VIRTUAL_READER,
                            {"--flash", "01:7E", "--sram", QString::number(kSaveSize),
                             "--erase-time", "0", "--link",
                             link == Link::UsbFullSpeed ? "usb-fs" : "none"});
        if (!mount.ok()) {
            std::fprintf(stderr, "transfer_bench: %s\n", mount.error().constData());
            return 1;
        }
        Floor floor(mount.mount_point().toStdString());
        for (const Case *c : chosen) {
            results.push_back(measure(*c, repeats, mount.file_path(""), floor));
            ok &= results.back().ok;
        }
    }
    if (json)
        print_json(report, results, repeats);
    else
        print_table(report, results, repeats);
    std::fclose(report);
    return ok ? 0 : 1;
}
