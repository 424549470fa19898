// What the operations tests share: the opcodes and registers they look for
// in the reader's trace, and a way to run a worker and keep everything it
// reported.
#pragma once

#include "operations/TransferWorker.h"
#include "support/reader_rig.h"

#include <QFile>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

using Bytes = std::vector<uint8_t>;

constexpr int kBlock = 65536;
constexpr uint8_t kOpInit = 0x01;
constexpr uint8_t kOpReadBlock = 0x04;
constexpr uint8_t kOpStatus = 0x05;
constexpr uint8_t kOpSaveWrite = 0x06;
constexpr uint8_t kOpByteWrite = 0x07;
constexpr uint8_t kOpIoWrite = 0x09;
constexpr uint8_t kOpProgramStable = 0x0A;
constexpr uint8_t kOpProgramHigh = 0x0B;
constexpr uint8_t kOpProgramFast = 0x0C;
constexpr uint32_t kSaveBank = 0xC0001;
constexpr uint32_t kRomBank = 0xC0002;

// A worker and the request of one run.
struct SampleRun {
    std::unique_ptr<TransferWorker> worker;
    OperationRequest request;
};

// Everything one run reported, in order.
struct RunReport {
    QStringList log;
    QVector<QPair<int, int>> progress;
    QVector<int> results;

    int result() const { return results.size() == 1 ? results.front() : -1; }
};

// Runs the worker with `request` to its end on its own thread. `on_progress`
// is called on the worker's thread at every progress report (to cancel at a
// chosen point).
inline RunReport run_worker(TransferWorker &worker, const OperationRequest &request,
                            std::function<void(int, int)> on_progress = {})
{
    RunReport report;
    QObject scope;
    QObject::connect(
        &worker, &TransferWorker::log, &scope, [&](const QString &text) { report.log << text; },
        Qt::DirectConnection);
    QObject::connect(
        &worker, &TransferWorker::set_progress, &scope,
        [&](int ile, int max) {
            report.progress.append({ile, max});
            if (on_progress)
                on_progress(ile, max);
        },
        Qt::DirectConnection);
    QObject::connect(
        &worker, &TransferWorker::error, &scope, [&](int err) { report.results << err; },
        Qt::DirectConnection);
    worker.start_run(request);
    worker.wait();
    return report;
}

inline Bytes random_bytes(int size, uint32_t seed)
{
    Bytes data(size);
    for (uint8_t &b : data) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }
    return data;
}

// `size` bytes of ROM data whose footer gives the ROM size code `code`,
// with the stored sum of the whole image, as homebrew tools write it (the
// code need not be the image's real size).
inline Bytes rom_with_size_code(int size, uint8_t code, uint32_t seed)
{
    Bytes image = random_bytes(size, seed);
    image[size_t(size) - 6] = code;
    uint16_t sum = 0;
    for (size_t i = 0; i + 2 < image.size(); ++i)
        sum = uint16_t(sum + image[i]);
    image[size_t(size) - 2] = uint8_t(sum);
    image[size_t(size) - 1] = uint8_t(sum >> 8);
    return image;
}

inline bool write_file(const QString &path, const Bytes &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char *>(data.data()),
                                                   qint64(data.size())) == qint64(data.size());
}

inline Bytes read_file(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
}

// The request of a write run (flash, save write) whose input file holds
// `content`: the file is written in `dir` under `name` and its size filled
// in; the rest is added by name.
class WriteRequest {
  public:
    WriteRequest(const QTemporaryDir &dir, const QString &name, const Bytes &content)
    {
        r_.file = dir.filePath(name);
        r_.file_size = int32_t(content.size());
        written_ = write_file(r_.file, content);
    }
    WriteRequest &ram_size(int32_t bytes)
    {
        r_.ram_size = bytes;
        return *this;
    }
    WriteRequest &verify(bool on = true)
    {
        r_.verify = on;
        return *this;
    }
    WriteRequest &stable(bool on)
    {
        r_.stable = on;
        return *this;
    }
    WriteRequest &backup(bool on = true)
    {
        r_.backup = on;
        return *this;
    }
    // Whether the input file could be written.
    bool written() const { return written_; }
    operator OperationRequest() const { return r_; }

  private:
    OperationRequest r_;
    bool written_ = false;
};
