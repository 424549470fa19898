#include "operations/WriteFlashThread.h"

#include "checks/rom_header.h"
#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "device/clock.h"
#include "device/flash_chip.h"
#include "device/transfer_buffer.h"
#include "operations/cartridge_reach.h"
#include "operations/size_words.h"
#include "operations/user_files.h"

#include <QDir>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <vector>

using namespace cartridge;

namespace {

// A chip erase takes tens of seconds; past this it is taken as hung.
constexpr int kEraseLimitMs = 80000;
// A block write slower than this means the chosen speed is too fast.
constexpr int kBlockLimitMs = 5000;
// The status low byte reads 0xFF once the chip is erased.
constexpr int kErased = 0xFF;

struct BusWrite {
    int address;
    int value;
};

// The flash chip's chip-erase command sequence.
constexpr BusWrite kChipErase[] = {
    {kFlashUnlock1, 0xAA}, {kFlashUnlock2, 0x55}, {kFlashUnlock1, 0x80},
    {kFlashUnlock1, 0xAA}, {kFlashUnlock2, 0x55}, {kFlashUnlock1, 0x10},
};

using BlockWrite = int (*)(ReaderSession &session, int address, uint8_t *source, int length);

// A block all of whose bytes the chip erase has already set: programming it
// would change nothing, so it is not sent (the verify still reads it).
bool blank_block(const uint8_t *block)
{
    static const std::vector<uint8_t> erased(kBlockSize, 0xFF);
    return std::memcmp(block, erased.data(), erased.size()) == 0;
}

// STABLE always takes the slow command; FAST takes what the chip's speed
// class allows.
BlockWrite block_write_for(bool stable, int32_t speed)
{
    if (stable)
        return program_blocks_stable;
    switch (static_cast<FlashSpeed>(speed)) {
    case kLowSpeed:
        return program_blocks_stable;
    case kHighSpeed:
        return program_blocks_high;
    case kFastSpeed:
        return program_blocks_fast;
    }
    return program_blocks_stable;
}

// Said after a run that ended before the erase.
QString untouched()
{
    return WriteFlashThread::tr("Nothing was erased or written: the cartridge is as it was.");
}

} // namespace

bool WriteFlashThread::erase_chip(const Stopwatch &phase)
{
    if (write_io(session(), kRomBankRegister, 0) == 0) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    for (const BusWrite &cycle : kChipErase) {
        // The last cycle starts the erase, even when its command fails.
        outcome_.writes.erase_sent = &cycle == std::end(kChipErase) - 1;
        if (write_cartridge_byte(session(), cycle.address, cycle.value) == 0) {
            fail(Reason::NoResponse, tr("Device no response."));
            return false;
        }
    }
    emit set_progress(0, 1);

    // Polled without a pause: each poll is one command and one reply read.
    bool answered = true;
    for (int status = read_status(session(), kRomWindow, &answered);
         answered && (status & 0xFF) != kErased;
         status = read_status(session(), kRomWindow, &answered)) {
        const int64_t elapsed = phase.elapsed_ms();
        emit set_progress(static_cast<int>(qMin<int64_t>(elapsed, INT_MAX)), kEraseLimitMs);
        if (elapsed >= kEraseLimitMs) {
            fail(Reason::Timeout, tr("Time out. connection is not good."));
            return false;
        }
    }
    if (!answered) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    outcome_.writes.erased = true;
    return true;
}

void WriteFlashThread::run()
{
    const int32_t file_size = request.file_size;
    // The whole image is read and checked before the reader is contacted:
    // a file that cannot be read, or that changed since it was chosen, must
    // never cost the cartridge its erase.
    QByteArray image;
    switch (read_input_file(request.file, kMaxRomSize, &image)) {
    case InputResult::Read:
        break;
    case InputResult::Unreadable:
        return fail(Reason::InputFile, tr("Can not read file."));
    case InputResult::TooLarge:
        return fail(Reason::InputFile, tr("Error file size, need 64KB blocks, at most 16MB."));
    }
    if (image.size() != file_size)
        return fail(Reason::InputFile, tr("The file changed after it was chosen."));
    if (file_size <= 0)
        return fail(Reason::InputFile, tr("Error file size."));
    // A rest after whole blocks would be dropped, and more than 256 blocks
    // would need bank numbers below 0.
    if (file_size % kBlockSize != 0)
        return fail(Reason::InputFile, tr("Error file size, need 64KB blocks, at most 16MB."));
    const auto *const image_bytes = reinterpret_cast<const uint8_t *>(image.constData());

    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;
    outcome_.size = file_size;
    if (request.program && !program_image(image_bytes, file_size))
        return;
    if (request.verify) {
        emit log(tr("Start checking,please wait"));
        emit phase_started(Phase::Verify);
        emit set_progress(0, 1);
        if (!verify_blocks(Area::Rom, image_bytes, file_size, tr("Check error, bolock  :")))
            return;
    }
    if (outcome_.blank_blocks_skipped > 0)
        emit log(tr("%1 of %2 blocks were blank (all 0xFF) and were skipped: the chip erase had "
                    "already set them.")
                     .arg(outcome_.blank_blocks_skipped)
                     .arg(file_size / kBlockSize));
    if (stopped_by_differences())
        return;
    succeed();
}

bool WriteFlashThread::confirm_erase(const FlashInfo &chip, int size)
{
    FlashQuestion question;
    question.file = request.file;
    question.file_size = size;
    question.chip = chip;
    // Everything on the chip goes: a backup keeps it all, whatever the
    // header says. A chip of unknown size may fill the whole bank space.
    question.backup_size = chip.size != 0 ? chip.size : kMaxRomSize;
    // Detection left bank 255, which ends with the header, selected.
    if (!read_rom_footer(session(), question.footer, false)) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    // A header read that came back after the time limit: the run has
    // ended, and asks nothing.
    if (not_answering()) {
        fail(Reason::NotAnswering);
        return false;
    }
    switch (request.flash_answer(question)) {
    case FlashAnswer::Cancel:
        cancelled(untouched());
        return false;
    case FlashAnswer::DumpFirst:
        return back_up_chip(question);
    case FlashAnswer::Erase:
        return true;
    }
    return false;
}

bool WriteFlashThread::back_up_chip(const FlashQuestion &question)
{
    const checks::RomHeader header = checks::decode_footer(question.footer);
    const QString name =
        backup_file_name(kRomBackups, QStringLiteral("rom"),
                         header.colour ? QStringLiteral("wsc") : QStringLiteral("ws"));
    const int size = question.backup_size;
    const int blocks = size / kBlockSize;
    QByteArray backup(size, Qt::Uninitialized);
    auto *const bytes = reinterpret_cast<uint8_t *>(backup.data());
    emit log(tr("Dumping the cartridge before the erase, please wait"));
    emit phase_started(Phase::Read);
    emit set_progress(0, 1);
    // Every bank is read twice: the backup is all that is left of the
    // cartridge once the erase begins.
    for (int i = 0; i < blocks; ++i) {
        uint8_t *const block = bytes + i * kBlockSize;
        const auto read = [this, blocks, i](uint8_t *into) {
            return read_rom_bank(blocks, i, into);
        };
        const int differs_at = read(block) ? read_until_agreed(read, block, kBlockSize) : -2;
        if (differs_at == -2) {
            fail(Reason::NoResponse, tr("Device no response."), untouched());
            return false;
        }
        if (differs_at >= 0) {
            fail(Reason::NoResponse,
                 tr("The cartridge reads differently each time, at offset %1.")
                     .arg(i * kBlockSize + differs_at),
                 untouched());
            return false;
        }
        if (!block_done((i + 1) * kBlockSize, size)) {
            cancelled(untouched());
            return false;
        }
    }
    if (!QDir().mkpath(data_folder(kRomBackups)) || !write_whole_file(name, backup)) {
        fail(Reason::OutputFile,
             tr("Can not back up the cartridge to %1.").arg(QDir::toNativeSeparators(name)),
             untouched());
        return false;
    }
    outcome_.files << name;
    emit log(tr("Cartridge backup: %1").arg(QDir::toNativeSeparators(name)));
    return true;
}

bool WriteFlashThread::program_image(const uint8_t *image, int size)
{
    FlashInfo chip;
    const int detected = detect_flash_chip(session(), &chip);
    if (detected < 0) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    if (detected == 0) {
        fail(Reason::Cartridge, tr("Can not flash rewriteable wsc cartridge."),
             tr("No flash chip answered: this cartridge is not rewritable (its ROM is a mask "
                "ROM). FLASH needs a rewritable cartridge."));
        return false;
    }
    // A chip of known size would take the image's first blocks at bank
    // numbers it does not have.
    if (chip.size != 0 && size > chip.size) {
        fail(Reason::Cartridge, tr("The image is larger than the flash chip (%1).")
                                    .arg(size_words(uint64_t(chip.size))));
        return false;
    }

    // Once sent, the erase runs to its end whatever we do: a cancel up to
    // here leaves the cartridge as it was. The user is asked once the chip
    // and what it holds are known (and not after a cancel).
    if (stopped_by_cancel())
        return false;
    if (request.flash_answer && (!confirm_erase(chip, size) || stopped_by_cancel()))
        return false;
    outcome_.writes.blocks = size / kBlockSize;
    note_unfinished(QStringLiteral("flash"), request.file);
    emit log(tr("Eraseing rewriteable cartridge, please wait."));
    emit phase_started(Phase::Erase);
    Stopwatch phase(session().clock());
    phase.start();
    if (!erase_chip(phase))
        return false;
    emit set_progress(1, 1);
    emit log(tr("Eraseing finished, time : ") + QString::number(phase.elapsed_ms() / 1000) +
             tr("S"));
    // A cancel during the erase stops the run here: the user asked to stop,
    // perhaps having chosen the wrong image, so nothing is programmed, and
    // they learn that the game is gone from the cartridge.
    if (stopped_by_cancel())
        return false;

    // The block to program, scrambled in place while it is sent.
    TransferBuffer buffer(kBlockSize);
    uint8_t *const data = buffer.data();
    if (read_device_key(session(), data) == 0) {
        fail(Reason::NoResponse, tr("Device no response."));
        return false;
    }
    blowfish_set_key(&session().scrambling(), data);

    emit log(tr("Start flashing,please wait"));
    emit phase_started(Phase::Program);
    emit set_progress(0, 1);
    phase.start();

    const BlockWrite block_write = block_write_for(request.stable, chip.speed);
    const int blocks = size / kBlockSize;
    // The progress counts the blocks that are sent.
    int blank = 0;
    for (int i = 0; i < blocks; ++i)
        blank += blank_block(image + i * kBlockSize);
    const int to_send = (blocks - blank) * kBlockSize;
    int sent = 0;
    Stopwatch block_watch(session().clock());
    for (int i = 0; i < blocks; ++i) {
        // A blank block is what the erase left: the cartridge holds it already.
        if (blank_block(image + i * kBlockSize)) {
            outcome_.writes.blocks_done = i + 1;
            continue;
        }
        std::copy_n(image + i * kBlockSize, kBlockSize, data);
        if (write_io(session(), kRomBankRegister, rom_bank(blocks, i)) == 0) {
            fail(Reason::NoResponse, tr("Device no response."));
            return false;
        }
        block_watch.start();
        outcome_.writes.writing = true;
        if (block_write(session(), kRomWindow, data, kBlockSize) == 0) {
            fail(Reason::NoResponse, tr("Device no response."));
            return false;
        }
        outcome_.writes.writing = false;
        outcome_.writes.blocks_done = i + 1;
        if (block_watch.elapsed_ms() > kBlockLimitMs) {
            fail(Reason::Timeout, tr("Time out! Please try stable burn/flash mode!"));
            return false;
        }
        sent += kBlockSize;
        if (!block_done(sent, to_send)) {
            cancelled();
            return false;
        }
    }
    outcome_.blank_blocks_skipped = blank;
    emit log(tr("Flashing finished, time : ") + QString::number(phase.elapsed_ms() / 1000) +
             tr("S"));
    return true;
}
