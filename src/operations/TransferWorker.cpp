/*
 * Gives the transfer workers their common steps: reaching the reader, reading the cartridge and
 * comparing it, and staging the output file. Most steps take the failure ending themselves and
 * return false, so a worker just returns; block_done, read_rom_bank and read_until_agreed only
 * report, and leave the ending to their caller. The open output is shared with the reader watch's
 * thread, since a failure ending from there discards it, so it is touched only under its lock.
 */
#include "operations/TransferWorker.h"

#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "operations/block_compare.h"
#include "operations/cartridge_reach.h"
#include "operations/cartridge_state.h"
#include "operations/run_texts.h"
#include "operations/size_words.h"

#include <algorithm>
#include <vector>

namespace {
// The phase travels queued to the window's thread, which needs its type
// registered by the name the signal declares.
const int kPhaseType = qRegisterMetaType<RunPhase>("RunPhase");
// Reads of a page after the first comparison that may still settle it.
constexpr int kRereads = 3;
} // namespace

TransferWorker::TransferWorker(const ReaderSetup &setup, QObject *parent)
    : ReaderThread(setup, parent)
{
}

// Call it only between runs: QThread::start does nothing while the thread is still running, but
// the request would already have been replaced under it.
void TransferWorker::start_run(const OperationRequest &r)
{
    request = r;
    cancel_requested = false;
    blocks_reread = 0;
    start(QThread::NormalPriority);
}

void TransferWorker::canceled()
{
    cancel_requested = true;
}

bool TransferWorker::reach_reader(const QString &not_found, const QString &init_error)
{
    const Reached reached = reach_cartridge_reader(session());
    // InitFailed is let through here because the reader itself was found: its identification still
    // goes into the outcome before the run fails below.
    if (reached.reach != Reach::Ok && reached.reach != Reach::InitFailed) {
        const ReachEnding ending = reach_ending(reached, not_found, init_error);
        fail(ending.reason, ending.line, ending.advice);
        return false;
    }
    // Discovery left the reader's identification in the reply buffer.
    outcome_.reader = QString::fromLatin1(reinterpret_cast<const char *>(session().reply_buffer()));
    if (reached.reach == Reach::InitFailed) {
        fail(Reason::InitFailed, init_error);
        return false;
    }
    return true;
}

bool TransferWorker::read_game_header(GameInfo *game, int *rom_code)
{
    uint8_t footer[kFooterBytes];
    if (!read_rom_footer(session(), footer)) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    const uint8_t *header = footer + kHeaderInFooter;
    decode_game_header(header, game);
    if (rom_code)
        *rom_code = header[kHeaderRomSizeCode];
    return true;
}

// Also false once the reader watch has given up on a call. The caller's cancelled() is still right
// then, because fail() puts NotAnswering in place of the cancel, or drops the ending if the watch
// has already ended the run.
bool TransferWorker::block_done(int done, int total)
{
    emit set_progress(done, total);
    return !cancel_requested && !not_answering();
}

bool TransferWorker::verify_blocks(Area area, const uint8_t *expected, int size,
                                   const QString &check_error)
{
    using namespace cartridge;
    // Compared with the data as read from the file, never with what was sent.
    std::vector<uint8_t> read_back(static_cast<size_t>(std::min(size, kBlockSize)));
    // Less than a block is read in one piece and reports no progress. From one block up, `size`
    // must be a whole number of blocks, since the division drops any rest: 131072 bytes make 2
    // blocks of 64 KB.
    const bool paged = size >= kBlockSize;
    const int blocks = paged ? size / kBlockSize : 1;
    const int block_bytes = std::min(size, kBlockSize);
    for (int i = 0; i < blocks; ++i) {
        // A ROM image is a whole number of banks.
        const bool read =
            area == Area::Rom
                ? read_rom_bank(blocks, i, read_back.data())
                : write_io(session(), kSaveBankRegister, i) != 0 &&
                      read_cartridge(session(), kSaveWindow, read_back.data(), block_bytes) != 0;
        if (!read) {
            fail(Reason::NoResponse, tr("Device no response."));
            return false;
        }
        const int offset = i * kBlockSize;
        const int at = first_difference(expected + offset, read_back.data(), block_bytes);
        if (at >= 0) {
            // Two positions are logged: the block's start, then the exact byte. With 64 KB blocks,
            // a difference at byte 5 of block 2 gives 131072, then 131077 (0x20005). The loop goes
            // on afterwards, so that every differing block is counted.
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
    // What was compared, said once it all matched.
    if (outcome_.differing_blocks > 0)
        return true;
    if (area == Area::Save)
        emit log(
            tr("Verified: the save memory matches the file, %1.").arg(size_words(uint64_t(size))));
    else if (blocks == 1)
        emit log(tr("Verified: the cartridge matches the image, 1 block."));
    else
        emit log(tr("Verified: the cartridge matches the image, %1 blocks.").arg(blocks));
    return true;
}

bool TransferWorker::stopped_by_differences()
{
    if (outcome_.differing_blocks == 0)
        return false;
    // No message is passed, as verify_blocks has already logged where the data differs.
    fail(Reason::VerifyFailed);
    return true;
}

QStringList TransferWorker::failure_aftermath(Reason reason)
{
    // What the cartridge holds now, once the run has written to it; judged
    // as the run ends, for the reason it ends with.
    Outcome ending = outcome_;
    // Set on a copy, because fail() asks for these lines before it stores the reason in outcome_.
    ending.reason = reason;
    QStringList lines = CartridgeState::lines(ending);
    if (discard_output())
        lines << tr("The file was left unchanged; the partial data was discarded.");
    return lines;
}

bool TransferWorker::discard_output()
{
    std::lock_guard<std::mutex> lock(output_mutex_);
    if (!output_)
        return false;
    // Dropping the pointer as well makes a second call return false, so the discard is told once.
    output_->discard();
    output_.reset();
    return true;
}

void TransferWorker::cancelled(const QString &advice)
{
    fail(Reason::Cancelled, RunTexts::cancelled_by_user(), advice);
}

bool TransferWorker::stopped_by_cancel(const QString &advice)
{
    if (!cancel_requested)
        return false;
    cancelled(advice);
    return true;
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
    // Opened as a local first: a file that could not be opened never becomes output_, and the
    // failure ending does not speak of partial data discarded.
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
        // The lock must be released before fail() below, which reaches discard_output() and takes
        // the same mutex; holding it there would deadlock. output_ is null here when the reader
        // watch has already ended the run, and nothing more is written.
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
            // Once committed, the output is let go, so a later failure can neither discard it nor
            // claim that the file was left unchanged. After a failed commit it stays, and fail()
            // discards it.
            output_.reset();
            outcome_.files << request.file;
            return true;
        }
    }
    // The chosen name is untouched: nothing was put in its place.
    fail(Reason::OutputFile, error);
    return false;
}

bool TransferWorker::read_rom_bank(int blocks, int i, uint8_t *dest)
{
    using namespace cartridge;
    // A window read that brings fewer bytes than a whole block counts as no answer.
    return write_io(session(), kRomBankRegister, rom_bank(blocks, i)) != 0 &&
           read_window(session(), kRomWindow, dest, kBlockSize) == kBlockSize;
}

// `dest` must already hold a first read. If that was A and the next two are B and B, the first
// pass differs, counts the block and keeps B; the second pass agrees and returns -1. When all four
// reads here differ from the one before, the last difference is returned.
int TransferWorker::read_until_agreed(const std::function<bool(uint8_t *)> &read, uint8_t *dest,
                                      int count)
{
    // The protocol has no acknowledgement: a reply spoilt on the way looks
    // like data. Two reads that agree are taken as the block.
    std::vector<uint8_t> again(static_cast<size_t>(count));
    int differs_at = -1;
    for (int n = 0; n < 1 + kRereads; ++n) {
        if (!read(again.data()))
            return -2;
        differs_at = first_difference(dest, again.data(), count);
        if (differs_at < 0)
            return -1;
        // Counted on the first difference only, so a block read several times still adds one.
        if (n == 0)
            ++blocks_reread;
        // Keeping the newest read means that each pass compares two reads in a row, not each read
        // with the first.
        std::copy(again.begin(), again.end(), dest);
    }
    return differs_at;
}

bool TransferWorker::read_save_page(int page, uint8_t *dest, int count, bool twice,
                                    const uint8_t *known)
{
    using namespace cartridge;
    // Selects no bank: it relies on the page selected just before the first read, which stays
    // selected for the repeats.
    const auto read = [this, count](uint8_t *into) {
        return read_cartridge(session(), kSaveWindow, into, count) != 0;
    };
    if (write_io(session(), kSaveBankRegister, page) == 0 || !read(dest)) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    // `known` must hold at least `count` bytes. If it differs from the first read, that is no
    // failure: the page is just read again to settle it.
    if (!twice || (known && first_difference(known, dest, count) < 0))
        return true;
    const int differs_at = read_until_agreed(read, dest, count);
    if (differs_at == -1)
        return true;
    // The offset told is counted from the start of the save memory: page 2 differing at byte 5
    // gives 131077 with 64 KB pages.
    if (differs_at == -2)
        fail(Reason::NoResponse, tr("Device no response."));
    else
        fail(Reason::NoResponse, tr("The save reads differently each time, at offset %1.")
                                     .arg(page * kBlockSize + differs_at));
    return false;
}
