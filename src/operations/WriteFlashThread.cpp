#include "WriteFlashThread.h"

#include "blowfish.h"
#include "cartridge_commands.h"
#include "cartridge_info.h"
#include "cartridge_map.h"
#include "channel.h"
#include "clock.h"
#include "transfer_buffer.h"
#include "user_files.h"

#include <algorithm>
#include <climits>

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

using BlockWrite = int (*)(int address, uint8_t *source, int length);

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
    if (write_io(kRomBankRegister, 0) == 0) {
        fail(tr("Device no response."));
        return false;
    }
    for (const BusWrite &cycle : kChipErase) {
        if (write_cartridge_byte(cycle.address, cycle.value) == 0) {
            fail(tr("Device no response."));
            return false;
        }
    }
    emit set_progress(0, 1);

    // Polled without a pause: each poll is one command and one reply read.
    bool answered = true;
    for (int status = read_status(kRomWindow, &answered); answered && (status & 0xFF) != kErased;
         status = read_status(kRomWindow, &answered)) {
        const int64_t elapsed = phase.elapsed_ms();
        emit set_progress(static_cast<int>(qMin<int64_t>(elapsed, INT_MAX)), kEraseLimitMs);
        if (elapsed >= kEraseLimitMs) {
            fail(tr("Time out. connection is not good."));
            return false;
        }
    }
    if (!answered) {
        fail(tr("Device no response."));
        return false;
    }
    return true;
}

void WriteFlashThread::run()
{
    // The whole image is read and checked before the reader is contacted:
    // a file that cannot be read, or that changed since it was chosen, must
    // never cost the cartridge its erase.
    QByteArray image;
    switch (read_input_file(file_name, kMaxRomSize, &image)) {
    case InputResult::Read:
        break;
    case InputResult::Unreadable:
        return fail(tr("Can not read file."));
    case InputResult::TooLarge:
        return fail(tr("Error file size, need 64KB blocks, at most 16MB."));
    }
    if (image.size() != file_size)
        return fail(tr("The file changed after it was chosen."));
    if (file_size <= 0)
        return fail(tr("Error file size."));
    // A rest after whole blocks would be dropped, and more than 256 blocks
    // would need bank numbers below 0.
    if (file_size % kBlockSize != 0)
        return fail(tr("Error file size, need 64KB blocks, at most 16MB."));
    const auto *const image_bytes = reinterpret_cast<const uint8_t *>(image.constData());

    if (!reach_reader(tr("Can not found WSC Driver."), tr("Initialize device error.")))
        return;
    FlashInfo chip;
    const int detected = detect_flash_chip(&chip);
    if (detected < 0)
        return fail(tr("Device no response."));
    if (detected == 0)
        return fail(tr("Can not flash rewriteable wsc cartridge."));
    // A chip of known size would take the image's first blocks at bank
    // numbers it does not have.
    if (chip.size != 0 && file_size > chip.size)
        return fail(tr("The image is larger than the flash chip (%1KB).").arg(chip.size / 1024));

    emit log(tr("Eraseing rewriteable cartridge, please wait."));
    emit phase_started(Phase::Erase);
    Stopwatch phase;
    phase.start();
    if (!erase_chip(phase))
        return;
    emit set_progress(1, 1);
    emit log(tr("Eraseing finished, time : ") + QString::number(phase.elapsed_ms() / 1000) +
             tr("S"));

    // First half: the block to program (scrambled in place while it is
    // sent); second half: the block read back.
    TransferBuffer buffer(2 * kBlockSize);
    uint8_t *const data = buffer.data();
    uint8_t *const read_back = data + kBlockSize;
    if (read_device_key(data) == 0)
        return fail(tr("Device no response."));
    blowfish_set_key(data);

    emit log(tr("Start flashing,please wait"));
    emit phase_started(Phase::Program);
    emit set_progress(0, 1);
    phase.start();

    const BlockWrite block_write = block_write_for(stable, chip.speed);
    const int blocks = file_size / kBlockSize;
    Stopwatch block_watch;
    block_watch.start();
    for (int i = 0; i < blocks; ++i) {
        std::copy_n(image_bytes + i * kBlockSize, kBlockSize, data);
        if (write_io(kRomBankRegister, rom_bank(blocks, i)) == 0)
            return fail(tr("Device no response."));
        block_watch.start();
        if (block_write(kRomWindow, data, kBlockSize) == 0)
            return fail(tr("Device no response."));
        if (block_watch.elapsed_ms() > kBlockLimitMs)
            return fail(tr("Time out! Please try stable burn/flash mode!"));
        if (!block_done((i + 1) * kBlockSize, file_size))
            return cancelled();
    }
    emit log(tr("Flashing finished, time : ") + QString::number(phase.elapsed_ms() / 1000) +
             tr("S"));

    if (verify) {
        // Compared with the image as read, not with the scrambled block sent.
        emit log(tr("Start checking,please wait"));
        emit phase_started(Phase::Verify);
        emit set_progress(0, 1);
        bool equal = true;
        for (int i = 0; i < blocks; ++i) {
            if (write_io(kRomBankRegister, rom_bank(blocks, i)) == 0)
                return fail(tr("Device no response."));
            if (read_window(kRomWindow, read_back, kBlockSize) < kBlockSize)
                return fail(tr("Device no response."));
            if (!check_block(i * kBlockSize, image_bytes + i * kBlockSize, read_back, kBlockSize,
                             tr("Check error, bolock  :")))
                equal = false;
            if (!block_done((i + 1) * kBlockSize, file_size))
                return cancelled();
        }
        if (!equal)
            return fail();
    }
    succeed();
}
