// The cartridge reader as a device: the three files of its drive, command
// processing, the cartridge it holds, its own firmware flash, time, faults
// and a trace of what it was asked to do.
//
// Front ends (in-process volume, FUSE) only move bytes: a CMD.CMD that was
// created and written is handed over whole when it is closed, and reads of
// H-DRIVER.DMP and DUMP.ROM are answered here.
#pragma once

#include "cartridge.h"
#include "descrambler.h"
#include "reader_clock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class ReaderFile { Command, Reply, Window };

// "CMD.CMD", "H-DRIVER.DMP", "DUMP.ROM", matched without regard to case.
std::optional<ReaderFile> reader_file_named(const std::string &name);
const char *reader_file_name(ReaderFile file);

// Time each file access costs: a fixed part plus the bytes at the link's
// rate. The default keeps virtual time moving at every command and read, so
// a status poll that never sleeps still sees time pass.
struct LinkModel {
    int64_t access_us = 100;
    int64_t bytes_per_second = 0; // 0: no transfer cost
    // USB full speed as a mass-storage device sees it: a 1 ms frame per
    // transaction and the bulk rate of 19 packets of 64 bytes per frame,
    // 1,216,000 B/s (a 64 KB window read comes to about 1.19 MB/s).
    static LinkModel usb_full_speed() { return {1000, kUsbFullSpeedBytesPerSecond}; }
    static constexpr int64_t kUsbFullSpeedBytesPerSecond = 19 * 64 * 1000;
};

struct ReaderFaults {
    int unplug_after_commands = -1; // every file operation fails after N
    bool command_file_cannot_be_created = false;
    bool erase_never_ends = false;
    int64_t slow_block_write_us = 0; // extra time per programming command file
    int failing_firmware_bank = -1;  // this bank's written data lands corrupted
    bool corrupt_replies = false; // reply bytes at offset 0 arrive altered, differently each read
    // Weak cells that read back inverted (-1: none): a ROM byte at bank
    // number * 64 KB + offset in the bank, a save memory byte at its offset.
    int64_t weak_rom_byte = -1;
    int64_t weak_save_byte = -1;
    // A ROM byte (numbered as above) behind a dirty contact: it reads back
    // inverted on one read in three, the first of them included.
    int64_t flaky_rom_byte = -1;
    // A ROM byte (numbered as above) of a flash chip that a chip erase does
    // not reach: it reads 0x00 after every erase, as in a chip that was
    // not fully erased.
    int64_t unerased_rom_byte = -1;
    int freeze_after_commands = -1; // reads after N commands never answer
};

// How long a frozen reader holds a read before it fails: far beyond any
// time-out of the program (virtual time in-process, real time under FUSE).
constexpr int64_t kFrozenReadUs = 3600LL * 1'000'000;

// Default slow block write: longer than the program's 5 s limit.
constexpr int64_t kSlowBlockWriteUs = 6'000'000;

struct ReaderOptions {
    CartridgeOptions cartridge;
    std::array<uint8_t, 8> device_key{0x3A, 0x91, 0x5C, 0x07, 0xE2, 0x48, 0xBD, 0x16};
    // The firmware the reader starts with; empty: no valid firmware, the
    // reader starts in its bootloader.
    std::string firmware_identification = "WSC_PCB02_FW301";
    // Another bootloader than the model's own: it differs in this block
    // (0 to 3; -1: the model's).
    int other_bootloader_block = -1;
    LinkModel link;
    ReaderFaults faults;
    // A reboot takes the drive's files away for this long, as a real
    // reader leaves the bus while it restarts (0: at once back).
    int64_t restart_us = 0;
};

// One decoded command. Consecutive data sectors of one command file with
// the same class channel and opcode and following addresses (save writes,
// programming, bootloader block writes) are one entry with their chunks.
struct TraceEntry {
    uint8_t klass = 0; // 0x0A or 0xF0 (blank programming chunks count as 0x0A)
    uint8_t opcode = 0;
    uint32_t address = 0;
    uint32_t length = 0; // total bytes for data commands
    uint32_t value = 0;  // bytes 9-10 for byte and I/O writes
    std::vector<uint16_t> chunk_lengths;
    int blank_chunks = 0; // chunks sent with class 0x00
};

// Things a careful device notices about what it was sent.
struct ReaderCounters {
    int command_files = 0;
    int rejected_sectors = 0;        // bad marker, check bytes, class, opcode, length
    int non_blank_marked_chunks = 0; // class 0x00 chunk that is not all 0xFF
    int unmarked_blank_chunks = 0;   // all-0xFF chunk sent with class 0x0A
    int refused_programming = 0;     // programming chunks the chip did not take
};

class VirtualReader {
  public:
    static constexpr uint32_t kReplyFileSize = 0x10000;
    static constexpr uint32_t kIdentificationOffset = 0x8000;
    static constexpr uint32_t kWindowFileSize = 0x100000;
    static constexpr uint32_t kMaxReply = 8192;

    // Without a clock the reader keeps virtual time of its own.
    explicit VirtualReader(ReaderOptions options, std::shared_ptr<ReaderClock> clock = nullptr);

    // File level, as the front ends use it.
    bool plugged() const;
    bool frozen() const;
    // Restarting after a reboot: the drive shows none of the reader's files.
    bool restarting() const;
    // False when CMD.CMD cannot be created now.
    bool create_command_file();
    // A created CMD.CMD was closed with this content: process it.
    void command_file_closed(const std::vector<uint8_t> &content);
    // Bytes read (short at the end of the file), or -1 when unplugged.
    int64_t read(ReaderFile file, uint64_t offset, uint8_t *data, size_t count);
    uint64_t file_size(ReaderFile file) const;

    // Device state.
    std::string identification() const;
    bool in_bootloader() const;
    std::vector<uint8_t> firmware() const;
    // Replaces the firmware flash (20480 bytes) and judges it as at power-on:
    // a valid image runs, anything else leaves the reader in its bootloader.
    void load_firmware(std::vector<uint8_t> image);
    // Cartridge access for test set-up and checks (not locked: use it while
    // no front end is active).
    Cartridge &cartridge() { return cartridge_; }
    ReaderClock &clock() { return *clock_; }

    // Trace and counters.
    std::vector<TraceEntry> trace() const;
    ReaderCounters counters() const;
    void clear_trace();

    void set_faults(const ReaderFaults &faults);
    void set_link(const LinkModel &link);

  private:
    enum class Mode { Firmware, Bootloader };
    enum class Reboot { None, IntoBootloader, IntoFirmware };

    void spend_access(size_t bytes);
    void read_reply_file(uint64_t offset, uint8_t *data, size_t n);
    bool process_sector(const uint8_t *sector, bool first_in_file);
    bool application_command(const uint8_t *sector, bool blank_class, bool first_in_file);
    bool bootloader_command(const uint8_t *sector, bool first_in_file);
    void program_chunk(const uint8_t *sector, bool blank_class, TraceEntry &entry);
    void bootloader_write(uint32_t address, const uint8_t *data, uint16_t length);
    void finish();
    void set_reply(std::vector<uint8_t> reply);
    // The entry a data sector joins, or a new one.
    TraceEntry &data_entry(uint8_t klass, uint8_t opcode, uint32_t address, bool first_in_file);
    std::optional<uint16_t> checksum_at(uint32_t address) const;

    mutable std::mutex mutex_;
    ReaderOptions options_;
    std::shared_ptr<ReaderClock> clock_;
    Cartridge cartridge_;
    Descrambler descrambler_;
    std::vector<uint8_t> bootloader_;
    std::vector<uint8_t> firmware_;
    Mode mode_ = Mode::Firmware;
    Reboot pending_reboot_ = Reboot::None;
    int64_t restart_ends_us_ = 0; // on the reader's clock
    bool update_session_ = false;
    std::vector<uint8_t> reply_;
    std::vector<uint8_t> last_command_;
    bool programmed_in_file_ = false;
    std::vector<TraceEntry> trace_;
    ReaderCounters counters_;
    uint32_t corrupted_reads_ = 0;
};
