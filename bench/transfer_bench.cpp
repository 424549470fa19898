// Throughput and host CPU cost of the transfer workers against the virtual
// reader, in-process and through the FUSE mount with the native Linux host
// layer. Not a test: it prints figures to compare with the targets.
//
//   target: host CPU per MB of cartridge data at most 10 ms (1% of the
//           second a USB full-speed link needs for it);
//           dump through FUSE (no link model) at least 100 MB/s.
//
// In-process the reader model runs inside this process: the time the worker
// thread spends in it is measured apart, and the line gives the CPU cost
// with and without it. Through FUSE the model runs in wsc-virtual-reader and
// only the program's own cost (system calls included) is counted.
#include "ReadROMThread.h"
#include "ReadRamThread.h"
#include "WriteFlashThread.h"
#include "WriteRamThread.h"
#include "mounted_reader.h"
#include "worker_run.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int kRomSize = 16 * 1024 * 1024;
constexpr int kSaveSize = 512 * 1024;
constexpr double kMB = 1024.0 * 1024.0;

// CPU time the reader model took in-process, in nanoseconds.
std::atomic<int64_t> model_cpu_ns{0};

int64_t thread_cpu_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Runs `call` (a step of the reader model) and adds its CPU time.
template <class Call> auto in_model(Call call)
{
    const int64_t start = thread_cpu_ns();
    auto result = call();
    model_cpu_ns += thread_cpu_ns() - start;
    return result;
}

// A file of the reader's drive whose every call is timed as the model's.
class TimedFile : public HostFile {
  public:
    explicit TimedFile(std::unique_ptr<HostFile> file) : file_(std::move(file)) {}
    ~TimedFile() override
    {
        in_model([&] {
            file_.reset();
            return 0;
        });
    }
    int64_t write(const void *data, int64_t count) override
    {
        return in_model([&] { return file_->write(data, count); });
    }
    bool seek(uint32_t offset) override
    {
        return in_model([&] { return file_->seek(offset); });
    }
    int64_t read(void *data, int64_t count) override
    {
        return in_model([&] { return file_->read(data, count); });
    }
    bool close() override
    {
        return in_model([&] { return file_->close(); });
    }

  private:
    std::unique_ptr<HostFile> file_;
};

class TimedVolume : public VirtualVolume {
  public:
    explicit TimedVolume(std::shared_ptr<VirtualVolume> volume) : volume_(std::move(volume)) {}
    std::unique_ptr<HostFile> create_file(const std::string &name) override
    {
        return timed(in_model([&] { return volume_->create_file(name); }));
    }
    std::unique_ptr<HostFile> open_uncached(const std::string &name) override
    {
        return timed(in_model([&] { return volume_->open_uncached(name); }));
    }

  private:
    static std::unique_ptr<HostFile> timed(std::unique_ptr<HostFile> file)
    {
        return file ? std::make_unique<TimedFile>(std::move(file)) : nullptr;
    }
    std::shared_ptr<VirtualVolume> volume_;
};

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs one operation and prints its line; false when it did not succeed.
bool measure(const char *setting, const char *name, int bytes, TransferWorker &worker)
{
    const double cpu0 = cpu_seconds();
    const int64_t model0 = model_cpu_ns;
    const auto wall0 = std::chrono::steady_clock::now();
    const RunReport run = run_worker(worker);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = cpu_seconds() - cpu0;
    const double model = (model_cpu_ns - model0) / 1e9;
    const double mb = bytes / kMB;
    std::printf("%-10s %-22s %8.3f s %9.1f MB/s %8.2f ms CPU/MB", setting, name, wall, mb / wall,
                (cpu - model) * 1000.0 / mb);
    if (model > 0)
        std::printf(" (%.2f with the model)", cpu * 1000.0 / mb);
    std::printf("%s\n", run.result() == 1 ? "" : "  FAILED");
    return run.result() == 1;
}

// The four operations on whatever reader is in force; user files in `dir`.
bool run_all(const char *setting, const QString &dir)
{
    const Bytes image = random_bytes(kRomSize, 1);
    const Bytes save = random_bytes(kSaveSize, 2);
    if (!write_file(dir + "/image.ws", image) || !write_file(dir + "/in.sav", save))
        return false;

    WriteFlashThread flash;
    flash.file_name = dir + "/image.ws";
    flash.file_size = kRomSize;
    flash.stable = false;
    flash.verify = true;
    ReadROMThread dump;
    dump.file_name = dir + "/dump.ws";
    dump.rom_size = kRomSize;
    WriteRamThread save_write;
    save_write.file_name = dir + "/in.sav";
    save_write.file_size = kSaveSize;
    ReadRamThread save_read;
    save_read.file_name = dir + "/out.sav";
    save_read.save_size = kSaveSize;
    save_read.save_type = 1;

    bool ok = measure(setting, "flash+verify 16 MB", kRomSize, flash);
    ok &= measure(setting, "dump 16 MB", kRomSize, dump);
    ok &= measure(setting, "save write 512 KB", kSaveSize, save_write);
    ok &= measure(setting, "save read 512 KB", kSaveSize, save_read);
    ok &= read_file(dump.file_name) == image && read_file(save_read.file_name) == save;
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    // The FUSE runs talk to the benchmark's own mount only (MountedReader
    // reports it when that cannot be had); before any thread starts.
    enter_private_mounts();
    QCoreApplication app(argc, argv);
    std::printf("%-10s %-22s %10s %14s %17s\n", "reader", "operation", "wall", "rate",
                "program CPU");
    bool ok = true;
    {
        ReaderOptions options;
        options.cartridge.erase_time_us = 0;
        options.cartridge.sram_size = kSaveSize;
        options.link = LinkModel{0, 0};
        ReaderRig rig(options);
        rig.host.remove_drive('E');
        rig.host.add_drive(
            'E', true, "WSC",
            std::make_shared<TimedVolume>(std::make_shared<ReaderVolume>(rig.reader)));
        QTemporaryDir dir;
        ok &= run_all("in-process", dir.path());
    }
    {
        MountedReader mount(WSC_VIRTUAL_READER,
                            {"--flash", "01:7E", "--sram", QString::number(kSaveSize),
                             "--erase-time", "0", "--link", "none"});
        if (!mount.ok()) {
            std::printf("FUSE: %s\n", mount.error().constData());
            ok = false;
        } else {
            ok &= run_all("FUSE", mount.file_path(""));
        }
    }
    std::fflush(stdout);
    return ok ? 0 : 1;
}
