// A JEDEC NOR flash chip in byte mode, as a rewritable cartridge carries it:
// reads give the array, or the identifier block, or erase status; writes go
// through the command state machine.
//
//   unlock       0xAA at offset ...AAA, then 0x55 at ...555
//   0x90         identifier mode: every 32 bytes repeat manufacturer at 0,
//                device at 2 (other bytes 0) until reset
//   0xF0         reset to reading (at any address, in any mode)
//   0xA0         the next write programs one byte
//   0x80         erase set-up; a second unlock and 0x10 erase the whole chip
//
// Programming only clears bits. A chip erase lasts `erase_time_us` of the
// reader's clock; meanwhile reads give status bytes (bit 7 low, bit 6
// toggling) and only an idle chip reads 0xFF where erased.
#pragma once

#include "reader_clock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class NorFlash {
  public:
    NorFlash(std::vector<uint8_t> content, uint8_t manufacturer, uint8_t device,
             int64_t erase_time_us, ReaderClock &clock);

    uint32_t size() const { return uint32_t(array_.size()); }
    uint8_t read(uint32_t offset);
    // `count` bytes from `offset` on, as that many read() calls give them.
    void read_range(uint32_t offset, uint8_t *data, size_t count);
    void write(uint32_t offset, uint8_t value);
    // Programming operations as the reader's firmware runs them (unlock,
    // 0xA0, data) for `count` bytes from `offset` on: clear bits only, and
    // only on an idle chip. False when the chip was busy or in identifier
    // mode (then nothing was programmed).
    bool program(uint32_t offset, const uint8_t *data, size_t count);

    bool erasing();
    bool in_identifier_mode() const { return mode_ == Mode::Identifier; }
    void set_erase_never_ends(bool never) { erase_never_ends_ = never; }
    // A cell that a chip erase leaves at 0x00 (-1: none).
    void set_unerased_byte(int64_t offset) { unerased_ = offset; }
    const std::vector<uint8_t> &array() const { return array_; }

  private:
    enum class Mode { Read, Identifier, Erasing };
    enum class Step { Idle, Unlock1, Unlock2, Program, EraseSetup, EraseUnlock1, EraseUnlock2 };

    void finish_erase_if_due();

    std::vector<uint8_t> array_;
    uint8_t manufacturer_;
    uint8_t device_;
    int64_t erase_time_us_;
    ReaderClock &clock_;
    Mode mode_ = Mode::Read;
    Step step_ = Step::Idle;
    int64_t erase_started_us_ = 0;
    bool erase_never_ends_ = false;
    int64_t unerased_ = -1;
    bool toggle_ = false;
};
