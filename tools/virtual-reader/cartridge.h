// A WonderSwan cartridge as the reader's bus sees it: 20-bit addresses,
// bank registers at I/O 0xC0000-0xC00FF, ROM (mask ROM or NOR flash) and
// optional SRAM.
//
//   0x10000-0x1FFFF  save window: SRAM bank from register 0xC0001
//   0x20000-0x2FFFF  ROM window 0: ROM bank from register 0xC0002
//   0x30000-0x3FFFF  ROM window 1: ROM bank from register 0xC0003
//   0x40000-0xFFFFF  linear ROM: bank = (register 0xC0000 << 4 | A19-A16),
//                    so at reset 0xF0000-0xFFFFF shows bank 255
//   other            nothing answers: 0xFF
//
// The ROM has N banks of 64 KB at bank numbers 256 - N to 255; below that
// the cartridge's address decoding mirrors it (bank b shows ROM bank
// (b - (256 - N)) mod N). SRAM smaller than a bank is mirrored in the window.
#pragma once

#include "nor_flash.h"
#include "reader_clock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum class RomKind { MaskRom, Flash };

struct CartridgeOptions {
    // ROM image, banks in ascending order so that the file ends with bank
    // 255; a size not a multiple of 64 KB is padded with 0xFF in front.
    std::vector<uint8_t> rom;
    RomKind kind = RomKind::Flash;
    uint8_t manufacturer = 0x01; // JEDEC identifier pair of the flash chip
    uint8_t device = 0x7E;
    // Flash chip size; the image sits at its top, the rest reads erased.
    // 0 takes the whole 16 MB bank space.
    uint32_t flash_size = 0;
    uint32_t sram_size = 32768; // 0: no save memory
    int64_t erase_time_us = 3'000'000;
};

class Cartridge {
  public:
    static constexpr uint32_t kBankSize = 0x10000;
    static constexpr int kBanks = 256;
    static constexpr uint32_t kIoBase = 0xC0000;
    static constexpr uint32_t kIoCount = 0x100;

    Cartridge(CartridgeOptions options, ReaderClock &clock);

    uint8_t read(uint32_t address);
    // `count` bytes from `address` on, as that many read() calls give them.
    void read_range(uint32_t address, uint8_t *data, size_t count);
    void write(uint32_t address, uint8_t value);
    // The bytes of a programming command (the reader runs the chip's program
    // cycles for each); false when any byte was not programmed (mask ROM,
    // busy chip, address outside the ROM).
    bool program(uint32_t address, const uint8_t *data, size_t count);
    void write_io(uint32_t address, uint8_t value);
    uint8_t io(uint32_t address) const { return io_[address - kIoBase]; }
    // Power-on values of the bank registers.
    void reset_registers();

    // Direct views for tests and tools.
    std::vector<uint8_t> &sram() { return sram_; }
    NorFlash *flash() { return flash_.get(); }
    // The content of bank number `bank` (0-255) as it reads in read mode.
    std::vector<uint8_t> rom_bank(int bank) const;
    // Weak cells that read back inverted, -1 for none: a ROM byte named by
    // bank number * 64 KB + offset in the bank (bank 255 ends the ROM), and a
    // save memory byte by its offset. A flaky ROM byte reads inverted on one
    // read in three (the first included), as through a dirty contact.
    void set_weak_cells(int64_t rom, int64_t save, int64_t flaky_rom = -1);
    // A flash ROM byte, named as the weak ROM cell, that reads 0x00 after
    // every chip erase (-1: none). Nothing for mask ROM.
    void set_unerased_byte(int64_t rom);

  private:
    // read() without the weak cells.
    uint8_t read_plain(uint32_t address);
    // Bank number * 64 KB + offset in the bank for a cartridge address, if
    // it is ROM.
    std::optional<uint32_t> rom_bank_address(uint32_t address) const;
    // Offset in the ROM storage for a cartridge address, if it is ROM.
    std::optional<uint32_t> rom_offset(uint32_t address) const;
    // Inverts the weak cell's byte if it lies among the `n` bytes read from
    // `address` on (all in one bank).
    void apply_weak_cells(uint32_t address, uint8_t *data, size_t n);
    uint32_t storage_offset(int bank, uint32_t in_bank) const;
    // Bytes of `address`'s 64 KB bank from `address` on, at most `count`:
    // a piece whose bytes all map the same way.
    static size_t piece_length(uint32_t address, size_t count);

    std::vector<uint8_t> mask_rom_;
    std::unique_ptr<NorFlash> flash_;
    uint32_t rom_banks_ = 0;
    std::vector<uint8_t> sram_;
    std::array<uint8_t, kIoCount> io_{};
    int64_t weak_rom_ = -1;
    int64_t weak_save_ = -1;
    int64_t flaky_rom_ = -1;
    uint64_t flaky_reads_ = 0;
};
