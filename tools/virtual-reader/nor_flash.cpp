/*
 * Models the chip with two independent states: the mode decides what reads return, and the step
 * records how far a command sequence has come. No timer ends an erase. Instead, every access
 * function here first compares the clock with the erase's start and completes it if it is due, so
 * the mode must not be tested before that call.
 */
#include "nor_flash.h"

#include <algorithm>
#include <utility>

namespace {

// Chips decode only the low address lines for command cycles.
constexpr uint32_t kCommandMask = 0xFFF;
constexpr uint32_t kUnlockAddress1 = 0xAAA;
constexpr uint32_t kUnlockAddress2 = 0x555;
constexpr uint32_t kIdentifierBlock = 32;
constexpr uint8_t kStatusBusy = 0x08;   // erase timer bit set, bit 7 low
constexpr uint8_t kStatusToggle = 0x40; // bit 6 toggles on every read

} // namespace

// `content` sets the chip size and must not be empty, because offsets are reduced modulo its size.
// The clock is kept by reference and must outlive the chip.
NorFlash::NorFlash(std::vector<uint8_t> content, uint8_t manufacturer, uint8_t device,
                   int64_t erase_time_us, ReaderClock &clock)
    : array_(std::move(content)), manufacturer_(manufacturer), device_(device),
      erase_time_us_(erase_time_us), clock_(clock)
{
}

void NorFlash::finish_erase_if_due()
{
    if (mode_ != Mode::Erasing || erase_never_ends_)
        return;
    // An erase of 3,000,000 us started at 1,000,000 completes on the first access at 4,000,000 or
    // later. Until then the array keeps its old bytes.
    if (clock_.now_us() - erase_started_us_ >= erase_time_us_) {
        std::fill(array_.begin(), array_.end(), 0xFF);
        if (unerased_ >= 0 && uint64_t(unerased_) < array_.size())
            array_[size_t(unerased_)] = 0x00;
        mode_ = Mode::Read;
    }
}

bool NorFlash::erasing()
{
    finish_erase_if_due();
    return mode_ == Mode::Erasing;
}

uint8_t NorFlash::read(uint32_t offset)
{
    finish_erase_if_due();
    switch (mode_) {
    case Mode::Read:
        // Offsets past the end wrap, so a 0x10000-byte chip gives the byte at 0xFFFF for offset
        // 0x1FFFF.
        return array_[offset % array_.size()];
    case Mode::Identifier:
        switch (offset % kIdentifierBlock) {
        case 0:
            return manufacturer_;
        case 2:
            return device_;
        }
        return 0x00;
    case Mode::Erasing:
        // Successive reads alternate between 0x48 and 0x08, which is how a polling program sees
        // that the erase is still running.
        toggle_ = !toggle_;
        return kStatusBusy | (toggle_ ? kStatusToggle : 0);
    }
    return 0xFF;
}

void NorFlash::read_range(uint32_t offset, uint8_t *data, size_t count)
{
    finish_erase_if_due();
    if (mode_ != Mode::Read) {
        // Identifier and status bytes depend on each address and each read.
        for (size_t i = 0; i < count; ++i)
            data[i] = read(uint32_t(offset + i));
        return;
    }
    // Read mode lasts the whole range: only a write could end it.
    for (size_t at = offset % array_.size(); count > 0; at = 0) {
        // Copies up to the end of the array, then goes on from 0: 32 bytes from 0xFFF0 of a
        // 0x10000-byte chip are 16 from the end and 16 from the start.
        const size_t n = std::min(count, array_.size() - at);
        std::copy_n(array_.begin() + at, n, data);
        data += n;
        count -= n;
    }
}

void NorFlash::write(uint32_t offset, uint8_t value)
{
    finish_erase_if_due();
    if (mode_ == Mode::Erasing)
        return; // the chip ignores the bus until the erase is over
    // After 0xA0 the next byte is data, so 0xF0 must be programmable there and not reset the chip.
    if (value == 0xF0 && step_ != Step::Program) {
        mode_ = Mode::Read;
        step_ = Step::Idle;
        return;
    }
    // Offset 0x10AAA is reduced to 0xAAA, so the unlock works in any bank.
    const uint32_t at = offset & kCommandMask;
    const bool first = at == kUnlockAddress1 && value == 0xAA;
    const bool second = at == kUnlockAddress2 && value == 0x55;
    const bool command = at == kUnlockAddress1;
    switch (step_) {
    case Step::Idle:
        step_ = first ? Step::Unlock1 : Step::Idle;
        return;
    case Step::Unlock1:
        step_ = second ? Step::Unlock2 : Step::Idle;
        return;
    case Step::Unlock2:
        // Cleared first, so an unknown command or wrong address ends the sequence.
        step_ = Step::Idle;
        if (!command)
            return;
        if (value == 0x90)
            mode_ = Mode::Identifier;
        else if (value == 0xA0)
            step_ = Step::Program;
        else if (value == 0x80)
            step_ = Step::EraseSetup;
        return;
    case Step::Program:
        step_ = Step::Idle;
        // ANDing can only clear bits: 0x3C written over 0xF0 leaves 0x30. In identifier mode the
        // byte is dropped.
        if (mode_ == Mode::Read)
            array_[offset % array_.size()] &= value;
        return;
    case Step::EraseSetup:
        step_ = first ? Step::EraseUnlock1 : Step::Idle;
        return;
    case Step::EraseUnlock1:
        step_ = second ? Step::EraseUnlock2 : Step::Idle;
        return;
    case Step::EraseUnlock2:
        step_ = Step::Idle;
        if (command && value == 0x10) {
            mode_ = Mode::Erasing;
            // Only the start time is recorded; the array is filled when the erase is found to be
            // due.
            erase_started_us_ = clock_.now_us();
        }
        return;
    }
}

// Works on the array directly and leaves any half-entered command sequence as it was.
bool NorFlash::program(uint32_t offset, const uint8_t *data, size_t count)
{
    finish_erase_if_due();
    if (mode_ != Mode::Read)
        return false;
    for (size_t at = offset % array_.size(); count > 0; at = 0) {
        const size_t n = std::min(count, array_.size() - at);
        for (size_t i = 0; i < n; ++i)
            array_[at + i] &= data[i];
        data += n;
        count -= n;
    }
    return true;
}
