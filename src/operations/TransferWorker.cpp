#include "operations/TransferWorker.h"

#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "operations/block_compare.h"
#include "operations/cartridge_state.h"
#include "operations/reader_listing.h"

#include <algorithm>
#include <vector>

namespace {
// The phase travels queued to the window's thread, which needs its type
// registered by the name the signal declares.
const int kPhaseType = qRegisterMetaType<TransferWorker::Phase>("TransferWorker::Phase");
// Reads of a page after the first comparison that may still settle it.
constexpr int kRereads = 3;
} // namespace

TransferWorker::TransferWorker(const ReaderSetup &setup, QObject *parent)
    : ReaderThread(setup, parent)
{
    // Emitted on the run's own thread just before run(), however started.
    connect(
        this, &QThread::started, this, [this] { ended_ = false; }, Qt::DirectConnection);
}

void TransferWorker::start_run(const OperationRequest &r)
{
    request = r;
    cancel_requested = false;
    start(QThread::NormalPriority);
}

void TransferWorker::canceled()
{
    cancel_requested = true;
}

bool TransferWorker::not_answering()
{
    return session().watch().not_answering();
}

bool TransferWorker::reach_reader(const QString &not_found, const QString &init_error)
{
    if (!find_reader(session(), "WSC")) {
        if (session().met_reader_in_use())
            fail(Reason::ReaderInUse, tr("The reader is in use by another program."));
        else if (!session().lock_problem().empty())
            fail(Reason::ReaderLock, tr("The reader cannot be locked: %1")
                                         .arg(QString::fromStdString(session().lock_problem())));
        else if (const char letter = reader_in_bootloader(setup()))
            fail(Reason::InBootloader, not_found,
                 tr("The reader (drive %1:) runs its bootloader: a firmware update did not "
                    "finish. Press Update to restore its firmware.")
                     .arg(QLatin1Char(letter)));
        else
            fail(Reason::NoReader, not_found,
                 tr("Plug in the reader and wait for its drive to appear (see Troubleshooting "
                    "in the README)."));
        return false;
    }
    // Discovery left the reader's identification in the reply buffer.
    outcome_.reader = QString::fromLatin1(reinterpret_cast<const char *>(session().reply_buffer()));
    if (init_device(session()) == 0) {
        fail(Reason::InitFailed, init_error);
        return false;
    }
    return true;
}

bool TransferWorker::read_game_header(GameInfo *game, int *rom_code)
{
    using namespace cartridge;
    uint8_t block[1024];
    if (write_io(session(), kRomBankRegister, kBankCount - 1) == 0 ||
        read_window(session(), kLastKilobyte, block, sizeof block) == 0) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    decode_game_header(block + kHeaderOffset, game);
    if (rom_code)
        *rom_code = block[kHeaderOffset + kHeaderRomSizeCode];
    return true;
}

bool TransferWorker::block_done(int done, int total)
{
    emit set_progress(done, total);
    return !cancel_requested && !not_answering();
}

bool TransferWorker::claim_ending()
{
    if (ended_.exchange(true))
        return false;
    session().watch().set_handler(nullptr);
    forget_unfinished();
    return true;
}

bool TransferWorker::verify_blocks(Area area, const uint8_t *expected, int size,
                                   const QString &check_error)
{
    using namespace cartridge;
    // Compared with the data as read from the file, never with what was sent.
    std::vector<uint8_t> read_back(static_cast<size_t>(std::min(size, kBlockSize)));
    const bool paged = size >= kBlockSize;
    const int blocks = paged ? size / kBlockSize : 1;
    const int block_bytes = std::min(size, kBlockSize);
    for (int i = 0; i < blocks; ++i) {
        const bool read =
            area == Area::Rom
                ? write_io(session(), kRomBankRegister, rom_bank(blocks, i)) != 0 &&
                      read_window(session(), kRomWindow, read_back.data(), block_bytes) ==
                          block_bytes
                : write_io(session(), kSaveBankRegister, i) != 0 &&
                      read_cartridge(session(), kSaveWindow, read_back.data(), block_bytes) != 0;
        if (!read) {
            fail(Reason::NoResponse, tr("Device no response."));
            return false;
        }
        const int offset = i * kBlockSize;
        const int at = first_difference(expected + offset, read_back.data(), block_bytes);
        if (at >= 0) {
            emit log(check_error + QString::number(offset));
            const int64_t byte = int64_t(offset) + at;
            emit log(tr("First difference at byte: %1 (0x%2)").arg(byte).arg(byte, 0, 16));
            if (outcome_.differing_blocks++ == 0)
                outcome_.first_difference = byte;
        }
        if (paged && !block_done((i + 1) * kBlockSize, size)) {
            cancelled();
            return false;
        }
    }
    if (outcome_.differing_blocks > 0) {
        fail(Reason::VerifyFailed);
        return false;
    }
    return true;
}

void TransferWorker::fail(Reason reason, const QString &message, const QString &advice)
{
    const bool had_output = discard_output();
    if (!claim_ending())
        return;
    // Whatever went wrong after that, a reader past its time limit is the cause.
    if (not_answering()) {
        reason = Reason::NotAnswering;
        outcome_.reason_text = tr("The reader does not answer");
    } else {
        outcome_.reason_text = message;
    }
    outcome_.reason = reason;
    outcome_.result =
        reason == Reason::Cancelled ? Outcome::Result::Cancelled : Outcome::Result::Failure;
    if (!outcome_.reason_text.isEmpty())
        emit log(outcome_.reason_text);
    if (!advice.isEmpty() && reason != Reason::NotAnswering)
        emit log(advice);
    // What the cartridge holds now, once the run has written to it.
    for (const QString &line : CartridgeState::lines(outcome_))
        emit log(line);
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
    fail(Reason::Cancelled, tr("Cancelled by the user."));
}

bool TransferWorker::stopped_by_cancel()
{
    if (!cancel_requested)
        return false;
    cancelled();
    return true;
}

void TransferWorker::succeed()
{
    if (not_answering())
        return fail(Reason::NotAnswering);
    if (!claim_ending())
        return;
    outcome_.result = Outcome::Result::Success;
    emit set_progress(1, 1);
    emit error(1);
}

bool TransferWorker::check_output(const QString &path)
{
    switch (check_output_path(*setup().host, path)) {
    case OutputProblem::None:
        return true;
    case OutputProblem::NotRegularFile:
        fail(Reason::OutputFile, tr("The output must be a regular file."));
        return false;
    case OutputProblem::OnReaderDrive:
        fail(Reason::OutputFile, tr("Can not write a file on the reader's drive."));
        return false;
    }
    return false;
}

bool TransferWorker::open_output(const QString &path, const QString &error)
{
    auto output = std::make_unique<StagedOutput>(path);
    if (!output->open()) {
        fail(Reason::OutputFile, error);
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
    fail(Reason::OutputFile, error);
    return false;
}

bool TransferWorker::finish_output(const QString &error)
{
    {
        std::lock_guard<std::mutex> lock(output_mutex_);
        if (output_ && output_->commit()) {
            output_.reset();
            outcome_.files << request.file;
            return true;
        }
    }
    // The chosen name is untouched: nothing was put in its place.
    fail(Reason::OutputFile, error);
    return false;
}

bool TransferWorker::read_save_page(int page, uint8_t *dest, int count, bool twice)
{
    using namespace cartridge;
    if (write_io(session(), kSaveBankRegister, page) == 0 ||
        read_cartridge(session(), kSaveWindow, dest, count) == 0) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    if (!twice)
        return true;
    // The protocol has no acknowledgement: a reply spoilt on the way looks
    // like data. Two reads that agree are taken as the page.
    std::vector<uint8_t> again(static_cast<size_t>(count));
    int differs_at = 0;
    for (int read = 0; read < 1 + kRereads; ++read) {
        if (read_cartridge(session(), kSaveWindow, again.data(), count) == 0) {
            fail(Reason::NoResponse, tr("Device no response."));
            return false;
        }
        differs_at = first_difference(dest, again.data(), count);
        if (differs_at < 0)
            return true;
        std::copy(again.begin(), again.end(), dest);
    }
    fail(Reason::NoResponse, tr("The save reads differently each time, at offset %1.")
                                 .arg(page * kBlockSize + differs_at));
    return false;
}
