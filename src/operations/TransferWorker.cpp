#include "TransferWorker.h"

#include "block_compare.h"
#include "cartridge_commands.h"
#include "cartridge_map.h"
#include "channel.h"
#include "reader_watch.h"

TransferWorker::TransferWorker(QObject *parent) : QThread(parent)
{
    // Emitted on the run's own thread just before run(), however started.
    connect(
        this, &QThread::started, this,
        [this] {
            ended_ = false;
            reached_ = false;
        },
        Qt::DirectConnection);
}

#include <algorithm>
#include <vector>

namespace {
// The phase travels queued to the window's thread, which needs its type
// registered by the name the signal declares.
const int kPhaseType = qRegisterMetaType<TransferWorker::Phase>("TransferWorker::Phase");
// Reads of a page after the first comparison that may still settle it.
constexpr int kRereads = 3;
} // namespace

void TransferWorker::start_run()
{
    cancel_requested = false;
    start(QThread::NormalPriority);
}

void TransferWorker::canceled()
{
    cancel_requested = true;
}

bool TransferWorker::reach_reader(const QString &not_found, const QString &init_error)
{
    // A call held by a reader that no longer answers ends the run from the
    // watch, so the window is not left waiting.
    set_no_answer_handler([this] { fail(); });
    reached_ = true;
    if (!find_reader("WSC")) {
        fail(not_found);
        return false;
    }
    // Discovery left the reader's identification in the reply buffer.
    reader_identification = QString::fromLatin1(reinterpret_cast<const char *>(reply_buffer()));
    if (init_device() == 0) {
        fail(init_error);
        return false;
    }
    return true;
}

bool TransferWorker::block_done(int done, int total)
{
    emit set_progress(done, total);
    return !cancel_requested && !(reached_ && reader_not_answering());
}

bool TransferWorker::claim_ending()
{
    if (ended_.exchange(true))
        return false;
    set_no_answer_handler(nullptr);
    return true;
}

bool TransferWorker::check_block(int offset, const uint8_t *expected, const uint8_t *actual,
                                 int count, const QString &check_error)
{
    const int at = first_difference(expected, actual, count);
    if (at < 0)
        return true;
    emit log(check_error + QString::number(offset));
    const int64_t byte = int64_t(offset) + at;
    emit log(tr("First difference at byte: %1 (0x%2)").arg(byte).arg(byte, 0, 16));
    return false;
}

void TransferWorker::fail(const QString &message)
{
    const bool had_output = discard_output();
    if (!claim_ending())
        return;
    const QString text =
        reached_ && reader_not_answering() ? tr("The reader does not answer") : message;
    if (!text.isEmpty())
        emit log(text);
    if (had_output)
        emit log(tr("The file was left unchanged; the partial data was discarded."));
    emit set_progress(1, 1);
    emit error(0);
}

bool TransferWorker::discard_output()
{
    std::lock_guard<std::mutex> lock(output_mutex_);
    if (!output_)
        return false;
    output_->discard();
    output_.reset();
    return true;
}

void TransferWorker::cancelled()
{
    fail(tr("Cancelled by the user."));
}

void TransferWorker::succeed()
{
    if (reached_ && reader_not_answering())
        return fail();
    if (!claim_ending())
        return;
    emit set_progress(1, 1);
    emit error(1);
}

bool TransferWorker::check_output(const QString &path)
{
    switch (check_output_path(path)) {
    case OutputProblem::None:
        return true;
    case OutputProblem::NotRegularFile:
        fail(tr("The output must be a regular file."));
        return false;
    case OutputProblem::OnReaderDrive:
        fail(tr("Can not write a file on the reader's drive."));
        return false;
    }
    return false;
}

bool TransferWorker::open_output(const QString &path, const QString &error)
{
    auto output = std::make_unique<StagedOutput>(path);
    if (!output->open()) {
        fail(error);
        return false;
    }
    std::lock_guard<std::mutex> lock(output_mutex_);
    output_ = std::move(output);
    return true;
}

bool TransferWorker::write_output(const void *data, int count, const QString &error)
{
    {
        std::lock_guard<std::mutex> lock(output_mutex_);
        if (output_ && output_->write(data, count))
            return true;
    }
    fail(error);
    return false;
}

bool TransferWorker::finish_output(const QString &error)
{
    {
        std::lock_guard<std::mutex> lock(output_mutex_);
        if (output_ && output_->commit()) {
            output_.reset();
            return true;
        }
    }
    // The chosen name is untouched: nothing was put in its place.
    fail(error);
    return false;
}

bool TransferWorker::read_save_page(int page, uint8_t *dest, int count, bool twice)
{
    using namespace cartridge;
    if (write_io(kSaveBankRegister, page) == 0 || read_cartridge(kSaveWindow, dest, count) == 0) {
        fail(tr("Device no response."));
        return false;
    }
    if (!twice)
        return true;
    // The protocol has no acknowledgement: a reply spoilt on the way looks
    // like data. Two reads that agree are taken as the page.
    std::vector<uint8_t> again(static_cast<size_t>(count));
    int differs_at = 0;
    for (int read = 0; read < 1 + kRereads; ++read) {
        if (read_cartridge(kSaveWindow, again.data(), count) == 0) {
            fail(tr("Device no response."));
            return false;
        }
        differs_at = first_difference(dest, again.data(), count);
        if (differs_at < 0)
            return true;
        std::copy(again.begin(), again.end(), dest);
    }
    fail(tr("The save reads differently each time, at offset %1.")
             .arg(page * kBlockSize + differs_at));
    return false;
}
