#include "operations/WriteFlashThread.h"

#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"
#include "device/channel.h"
#include "device/clock.h"
#include "device/flash_chip.h"
#include "device/transfer_buffer.h"
#include "operations/user_files.h"

#include <algorithm>
#include <climits>
#include <iterator>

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
    succeed();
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
        fail(Reason::Cartridge, tr("Can not flash rewriteable wsc cartridge."));
        return false;
    }
    // A chip of known size would take the image's first blocks at bank
    // numbers it does not have.
    if (chip.size != 0 && size > chip.size) {
        fail(Reason::Cartridge,
             tr("The image is larger than the flash chip (%1KB).").arg(chip.size / 1024));
        return false;
    }

    // Once sent, the erase runs to its end whatever we do: a cancel up to
    // here leaves the cartridge as it was.
    if (stopped_by_cancel())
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
    Stopwatch block_watch(session().clock());
    for (int i = 0; i < blocks; ++i) {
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
        if (!block_done((i + 1) * kBlockSize, size)) {
            cancelled();
            return false;
        }
    }
    emit log(tr("Flashing finished, time : ") + QString::number(phase.elapsed_ms() / 1000) +
             tr("S"));
    return true;
}
