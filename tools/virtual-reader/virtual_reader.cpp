/*
 * Plays the device side of a file-based protocol. A closed command file is cut into sectors, each
 * sector is checked and routed by its class to the application or bootloader handler, and the
 * handler acts on the cartridge or the firmware flash and leaves a reply for a later read of the
 * reply file. The current mode decides which commands are accepted, and a reboot takes two of
 * them: one stores the target, the finish command carries it out. File-level and inspection
 * methods take mutex_, which is not recursive; the private helpers run with it already held.
 */
#include "virtual_reader.h"

#include "reader_firmware.h"
#include "reader_sector.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

namespace fw = reader_firmware;

// Application channel (class 0x0A).
enum AppOpcode : uint8_t {
    kInit = 0x01,
    kReadBlock = 0x04,
    kReadStatus = 0x05,
    kWriteSave = 0x06,
    kWriteByte = 0x07,
    kWriteIo = 0x09,
    kProgramStable = 0x0A,
    kProgramHigh = 0x0B,
    kProgramFast = 0x0C,
};

// Bootloader channel (class 0xF0).
enum BootOpcode : uint8_t {
    kDeviceKey = 0x04,
    kReboot = 0x07,
    kBootInit = 0x0A,
    kErasePage = 0xE0,
    kChecksum = 0xE2,
    kWriteBlock = 0xE4,
    kFinish = 0xFF,
};

// The payload starts at byte 9 and the check bytes at 510, so 500 bytes end at 508 and stay clear
// of the check.
constexpr uint16_t kSaveChunk = 500;
constexpr uint16_t kProgramChunk = 500;
constexpr uint16_t kFastChunk = 480;
// Also the shortest programming chunk accepted: decrypt_block gets a bare pointer without a
// length, so a shorter chunk must never reach it.
constexpr uint16_t kScrambledBytes = 8;
// 510 - 12 = 498 data bytes at most in one block write.
constexpr uint16_t kBootloaderDataMax = reader_sector::kCheck - reader_sector::kBootloaderData;
// Bytes 3-6 of a reboot sector: 00 01 00 00 restarts into the bootloader,
// all zero into the firmware.
constexpr uint32_t kRebootIntoBootloader = 0x00000100;
constexpr uint32_t kRebootIntoFirmware = 0;

// Indexed by the ReaderFile value, so the order must follow that enum: Command, Reply, Window.
const char *const kFileNames[] = {"CMD.CMD", "H-DRIVER.DMP", "DUMP.ROM"};

// Low byte first: payload bytes 34 12 (hex) give 0x1234.
uint16_t value_of(const uint8_t *sector)
{
    return uint16_t(sector[reader_sector::kPayload] | sector[reader_sector::kPayload + 1] << 8);
}

bool is_program_opcode(uint8_t opcode)
{
    return opcode == kProgramStable || opcode == kProgramHigh || opcode == kProgramFast;
}

} // namespace

std::optional<ReaderFile> reader_file_named(const std::string &name)
{
    std::string upper = name;
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char above 0x7F may have.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    for (ReaderFile f : {ReaderFile::Command, ReaderFile::Reply, ReaderFile::Window})
        if (upper == reader_file_name(f))
            return f;
    return std::nullopt;
}

const char *reader_file_name(ReaderFile file)
{
    return kFileNames[int(file)];
}

// The initialisers run in the order the members are declared: options_ and clock_ must come before
// cartridge_, which is built from both.
VirtualReader::VirtualReader(ReaderOptions options, std::shared_ptr<ReaderClock> clock)
    : options_(std::move(options)),
      clock_(clock ? std::move(clock) : std::make_shared<ManualReaderClock>()),
      cartridge_(options_.cartridge, *clock_), descrambler_(options_.device_key),
      bootloader_(fw::bootloader())
{
    // One changed byte, the first of the block, is enough to make the block differ; block 2 is
    // changed at byte 2048.
    if (options_.other_bootloader_block >= 0)
        bootloader_[size_t(options_.other_bootloader_block) * fw::kBlockSize] ^= 0x5A;
    if (options_.firmware_identification.empty()) {
        // 0xFF is the erased state of flash, and an image of nothing else has no valid magic.
        firmware_.assign(fw::kImageSize, 0xFF);
        mode_ = Mode::Bootloader;
    } else {
        firmware_ = fw::build_image(options_.firmware_identification);
    }
    // Comes last because it passes the cartridge's share of the faults on to the finished
    // cartridge_.
    set_faults(options_.faults);
}

// ---- file level ----

bool VirtualReader::plugged() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // With a limit of 3 the third command file is still processed in full, and everything after it
    // fails. A limit of 0 means unplugged from the start; a negative one disables the fault.
    const int limit = options_.faults.unplug_after_commands;
    return limit < 0 || counters_.command_files < limit;
}

bool VirtualReader::frozen() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int limit = options_.faults.freeze_after_commands;
    return limit >= 0 && counters_.command_files >= limit;
}

bool VirtualReader::restarting() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return clock_->now_us() < restart_ends_us_;
}

bool VirtualReader::create_command_file()
{
    // plugged() and restarting() lock mutex_ themselves, so they must be called before the lock
    // below; the other way round would deadlock.
    if (!plugged() || restarting())
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return !options_.faults.command_file_cannot_be_created;
}

void VirtualReader::command_file_closed(const std::vector<uint8_t> &content)
{
    // A file created and closed without data is not a command: it is not counted and leaves the
    // last command and the reply as they were.
    if (!plugged() || content.empty())
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    ++counters_.command_files;
    last_command_ = content;
    spend_access(content.size());
    programmed_in_file_ = false;
    const size_t whole = content.size() / reader_sector::kSize;
    // A rejected sector does not stop the file; the ones after it still run. Each accepted sector
    // replaces the reply, so the last accepted one decides what the host reads back. A file of
    // 1000 bytes has one whole sector and a torn tail, which counts as one rejection.
    for (size_t i = 0; i < whole; ++i)
        if (!process_sector(content.data() + i * reader_sector::kSize, i == 0))
            ++counters_.rejected_sectors;
    if (content.size() % reader_sector::kSize != 0)
        ++counters_.rejected_sectors; // a torn sector cannot be framed
    // Charged once per file, however many programming chunks it held.
    if (programmed_in_file_)
        clock_->spend_us(options_.faults.slow_block_write_us);
}

int64_t VirtualReader::read(ReaderFile file, uint64_t offset, uint8_t *data, size_t count)
{
    if (!plugged() || restarting())
        return -1;
    // The long wait is spent without holding mutex_, so other calls can still get through when the
    // clock waits in real time.
    if (frozen()) {
        clock_->spend_us(kFrozenReadUs);
        return -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t size = file == ReaderFile::Command ? last_command_.size()
                          : file == ReaderFile::Reply ? kReplyFileSize
                                                      : kWindowFileSize;
    // Reading at or past the end is an ordinary end of file, not an error, hence 0 and not -1.
    if (offset >= size)
        return 0;
    // A read of 64 bytes at 0xFFF0 of the reply file is cut to the 16 that remain.
    const size_t n = size_t(std::min<uint64_t>(count, size - offset));
    // Time is spent before the bytes are fetched, so a polling host sees the cartridge as it is
    // after the delay.
    spend_access(n);
    switch (file) {
    case ReaderFile::Command:
        std::copy_n(last_command_.begin() + ptrdiff_t(offset), n, data);
        break;
    case ReaderFile::Window:
        // The window offset serves directly as the cartridge address.
        cartridge_.read_range(uint32_t(offset), data, n);
        break;
    case ReaderFile::Reply:
        read_reply_file(offset, data, n);
        break;
    }
    return int64_t(n);
}

// The reply at 0, the identification block at 0x8000, zeros elsewhere.
void VirtualReader::read_reply_file(uint64_t offset, uint8_t *data, size_t n)
{
    std::fill_n(data, n, 0);
    const uint64_t end = offset + n;
    const uint64_t id_end = kIdentificationOffset + fw::kIdentificationSize;
    // Fills in only the part of the identification block that the read touches. A 16-byte read at
    // 0x7FF8 gets eight zeros and then the first eight characters.
    if (offset < id_end && end > kIdentificationOffset) {
        const std::string id = mode_ == Mode::Bootloader ? fw::kBootloaderIdentification
                                                         : fw::image_identification(firmware_);
        for (uint64_t at = std::max<uint64_t>(offset, kIdentificationOffset);
             at < std::min(end, id_end); ++at) {
            const size_t k = size_t(at - kIdentificationOffset);
            data[at - offset] = k < id.size() ? uint8_t(id[k]) : 0;
        }
    }
    // The reply comes first where the two would meet.
    // Noise on the link: a different alteration at every read, never none.
    const uint8_t corruption =
        options_.faults.corrupt_replies ? uint8_t(1 + corrupted_reads_++ % 255) : 0;
    // The corruption value runs from 1 to 255 and never reaches 0, so XOR changes every reply
    // byte. The identification is not altered: a reply has at most 8192 bytes and ends well before
    // 0x8000.
    for (uint64_t at = offset; at < std::min<uint64_t>(end, reply_.size()); ++at)
        data[at - offset] = reply_[size_t(at)] ^ corruption;
}

uint64_t VirtualReader::file_size(ReaderFile file) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    switch (file) {
    case ReaderFile::Command:
        return last_command_.size();
    case ReaderFile::Reply:
        return kReplyFileSize;
    case ReaderFile::Window:
        return kWindowFileSize;
    }
    return 0;
}

// With the USB full-speed model a 65536-byte read costs 1000 us plus 65536 * 1,000,000 / 1,216,000
// = 53,894 us, rounded down.
void VirtualReader::spend_access(size_t bytes)
{
    const LinkModel &link = options_.link;
    int64_t us = link.access_us;
    if (link.bytes_per_second > 0)
        us += int64_t(bytes) * 1'000'000 / link.bytes_per_second;
    clock_->spend_us(us);
}

// ---- command processing ----

bool VirtualReader::process_sector(const uint8_t *s, bool first_in_file)
{
    // Returning false, here and in the handlers, makes the caller count the sector as rejected.
    if (reader_sector::check_framing(s) != reader_sector::Framing::Ok)
        return false;
    const uint8_t klass = s[reader_sector::kClass];
    // Tested before the mode because this channel also answers while the firmware runs;
    // bootloader_command then limits single opcodes to bootloader mode.
    if (klass == reader_sector::kClassBootloader)
        return bootloader_command(s, first_in_file);
    if (mode_ == Mode::Bootloader)
        return false; // the bootloader knows only its own channel
    if (klass == reader_sector::kClassApplication)
        return application_command(s, false, first_in_file);
    if (klass == reader_sector::kClassBlankChunk)
        return application_command(s, true, first_in_file);
    return false;
}

bool VirtualReader::application_command(const uint8_t *s, bool blank_class, bool first_in_file)
{
    const reader_sector::Header h = reader_sector::header(s);
    // Class 0x00 only marks programming chunks as blank; with other opcodes it is invalid.
    if (blank_class && !is_program_opcode(h.opcode))
        return false;
    const uint8_t *payload = s + reader_sector::kPayload;
    switch (h.opcode) {
    case kInit:
        if (h.length != 0)
            return false;
        trace_.push_back({reader_sector::kClassApplication, h.opcode, h.address, 0, 0, {}, 0});
        set_reply({});
        return true;
    case kReadBlock: {
        if (h.length < 1 || h.length > kMaxReply)
            return false;
        std::vector<uint8_t> reply(h.length);
        cartridge_.read_range(h.address, reply.data(), h.length);
        trace_.push_back(
            {reader_sector::kClassApplication, h.opcode, h.address, h.length, 0, {}, 0});
        set_reply(std::move(reply));
        return true;
    }
    case kReadStatus: {
        if (h.length != 2)
            return false;
        // Two separate single-byte reads, low address first, not one range read.
        const uint8_t low = cartridge_.read(h.address);
        const uint8_t high = cartridge_.read(h.address + 1);
        trace_.push_back(
            {reader_sector::kClassApplication, h.opcode, h.address, h.length, 0, {}, 0});
        set_reply({low, high});
        return true;
    }
    case kWriteSave: {
        if (h.length < 1 || h.length > kSaveChunk)
            return false;
        // The length check above keeps this loop inside the payload area of the sector.
        for (uint16_t i = 0; i < h.length; ++i)
            cartridge_.write(h.address + i, payload[i]);
        TraceEntry &e =
            data_entry(reader_sector::kClassApplication, h.opcode, h.address, first_in_file);
        // The length may only grow after data_entry has returned, since that function compares the
        // new address with the end of the entry as it stood before.
        e.length += h.length;
        e.chunk_lengths.push_back(h.length);
        set_reply({});
        return true;
    }
    case kWriteByte:
    case kWriteIo: {
        if (h.length != 2)
            return false;
        const uint16_t value = value_of(s);
        // Only the low byte reaches the cartridge; the trace keeps all 16 bits of the value.
        if (h.opcode == kWriteByte)
            cartridge_.write(h.address, uint8_t(value));
        else
            cartridge_.write_io(h.address, uint8_t(value));
        trace_.push_back(
            {reader_sector::kClassApplication, h.opcode, h.address, h.length, value, {}, 0});
        set_reply({});
        return true;
    }
    case kProgramStable:
    case kProgramHigh:
    case kProgramFast: {
        const uint16_t max = h.opcode == kProgramFast ? kFastChunk : kProgramChunk;
        if (h.length < kScrambledBytes || h.length > max)
            return false;
        // The entry is made before programming, so chunks the chip refuses show up in the trace
        // too.
        TraceEntry &e =
            data_entry(reader_sector::kClassApplication, h.opcode, h.address, first_in_file);
        program_chunk(s, blank_class, e);
        set_reply({});
        return true;
    }
    }
    return false;
}

void VirtualReader::program_chunk(const uint8_t *s, bool blank_class, TraceEntry &entry)
{
    const reader_sector::Header h = reader_sector::header(s);
    // Descrambling works in place, so it needs a copy; the sector belongs to the caller's command
    // file.
    std::vector<uint8_t> chunk(s + reader_sector::kPayload, s + reader_sector::kPayload + h.length);
    descrambler_.decrypt_block(chunk.data());
    // Blankness is judged on the descrambled data, as the scrambled bytes of a blank chunk need
    // not be 0xFF.
    const bool blank = std::all_of(chunk.begin(), chunk.end(), [](uint8_t b) { return b == 0xFF; });
    entry.length += h.length;
    entry.chunk_lengths.push_back(h.length);
    programmed_in_file_ = true;
    if (blank_class) {
        // The reader skips chunks marked blank; a wrong mark loses data.
        ++entry.blank_chunks;
        if (!blank)
            ++counters_.non_blank_marked_chunks;
        return;
    }
    // An unmarked blank chunk is only counted; it is still programmed like any other.
    if (blank)
        ++counters_.unmarked_blank_chunks;
    // A refusal goes into the counters alone: the sector still counts as accepted and the host
    // gets the usual empty reply.
    if (!cartridge_.program(h.address, chunk.data(), h.length))
        ++counters_.refused_programming;
}

// Commands that break out of the switch get one trace entry at the end. Rejected ones return
// early, leaving both trace and reply untouched, and block writes return early because data_entry
// has already recorded them.
bool VirtualReader::bootloader_command(const uint8_t *s, bool first_in_file)
{
    const reader_sector::Header h = reader_sector::header(s);
    const bool bootloader = mode_ == Mode::Bootloader;
    const bool no_length = h.length == 0;
    switch (h.opcode) {
    case kDeviceKey:
        if (!no_length)
            return false;
        set_reply(std::vector<uint8_t>(options_.device_key.begin(), options_.device_key.end()));
        break;
    case kReboot:
        if (!no_length)
            return false;
        // Only remembers the target; finish() acts on it. An address that is neither of the two
        // known values cancels a reboot requested earlier.
        pending_reboot_ = h.address == kRebootIntoBootloader ? Reboot::IntoBootloader
                          : h.address == kRebootIntoFirmware ? Reboot::IntoFirmware
                                                             : Reboot::None;
        set_reply({});
        break;
    case kFinish:
        if (!no_length)
            return false;
        finish();
        break;
    case kChecksum: {
        if (!no_length)
            return false;
        // An address without a checksum reports 0 and is not rejected.
        const uint16_t sum = checksum_at(h.address).value_or(0);
        set_reply({uint8_t(sum), uint8_t(sum >> 8)});
        break;
    }
    case kBootInit:
        if (!bootloader || !no_length)
            return false;
        // Opens the firmware flash for erasing and writing; until then both are acknowledged but
        // change nothing.
        update_session_ = true;
        set_reply({});
        break;
    case kErasePage: {
        if (!bootloader || !no_length)
            return false;
        // Wraps to a large number for addresses below the firmware, which is why the address
        // itself is compared as well. 0x8004400 gives offset 0x400, the second bank.
        const uint32_t offset = h.address - fw::kFirmwareAddress;
        // Only whole firmware pages can be erased; the bootloader is protected.
        if (update_session_ && h.address >= fw::kFirmwareAddress && offset < fw::kImageSize &&
            offset % fw::kBlockSize == 0)
            std::fill_n(firmware_.begin() + offset, fw::kBlockSize, 0xFF);
        set_reply({});
        break;
    }
    case kWriteBlock: {
        if (!bootloader || h.length < 1 || h.length > kBootloaderDataMax)
            return false;
        // The bytes between the header and the data must be zero, or the whole sector is rejected.
        for (size_t i = 9; i < reader_sector::kBootloaderData; ++i)
            if (s[i] != 0)
                return false;
        bootloader_write(h.address, s + reader_sector::kBootloaderData, h.length);
        TraceEntry &e =
            data_entry(reader_sector::kClassBootloader, h.opcode, h.address, first_in_file);
        e.length += h.length;
        e.chunk_lengths.push_back(h.length);
        set_reply({});
        return true;
    }
    default:
        return false;
    }
    trace_.push_back({reader_sector::kClassBootloader, h.opcode, h.address, h.length, 0, {}, 0});
    return true;
}

void VirtualReader::bootloader_write(uint32_t address, const uint8_t *data, uint16_t length)
{
    if (!update_session_ || address < fw::kFirmwareAddress)
        return;
    for (uint16_t i = 0; i < length; ++i) {
        // Checked for every byte, so a write that crosses the end of the flash keeps the part that
        // fits.
        const uint32_t offset = address - fw::kFirmwareAddress + i;
        if (offset >= fw::kImageSize)
            return;
        // The host sends the image XOR the device key, key byte k mod 8.
        uint8_t value = data[i] ^ options_.device_key[(address + i) % 8];
        // Inverts only the first byte of the chosen bank, enough to spoil what is stored there.
        if (int(offset / fw::kBlockSize) == options_.faults.failing_firmware_bank &&
            offset % fw::kBlockSize == 0)
            value ^= 0xFF;
        // A bank must be erased to 0xFF first: writing 0x0F over 0xF0 leaves 0x00.
        firmware_[offset] &= value; // flash: writing only clears bits
    }
}

// Without a stored target this only clears the reply. Otherwise the mode changes at once, and an
// invalid image lands in the bootloader even when the firmware was asked for. The update session
// ends too, so another kBootInit is needed before further writes.
void VirtualReader::finish()
{
    set_reply({});
    if (pending_reboot_ == Reboot::None)
        return;
    mode_ = pending_reboot_ == Reboot::IntoFirmware && fw::image_valid(firmware_)
                ? Mode::Firmware
                : Mode::Bootloader;
    pending_reboot_ = Reboot::None;
    update_session_ = false;
    cartridge_.reset_registers();
    restart_ends_us_ = clock_->now_us() + options_.restart_us;
}

// Accepts block starts only: 0x8000400 is bootloader block 1 and 0x8004400 firmware bank 1, while
// the gap from 0x8001000 up to 0x8004000 has no checksum. Both buffers are whole multiples of 1024
// bytes, so an aligned start inside one has a full block after it.
std::optional<uint16_t> VirtualReader::checksum_at(uint32_t address) const
{
    if (address % fw::kBlockSize != 0)
        return std::nullopt;
    if (address >= fw::kBootloaderAddress && address - fw::kBootloaderAddress < bootloader_.size())
        return fw::block_checksum(bootloader_.data() + (address - fw::kBootloaderAddress));
    if (address >= fw::kFirmwareAddress && address - fw::kFirmwareAddress < firmware_.size())
        return fw::block_checksum(firmware_.data() + (address - fw::kFirmwareAddress));
    return std::nullopt;
}

void VirtualReader::set_reply(std::vector<uint8_t> reply)
{
    reply_ = std::move(reply);
}

// A 500-byte chunk at 0x1000 is continued by one at 0x11F4 with the same class and opcode. The
// first sector of a file starts a new entry even if its address follows on. The reference returned
// points into trace_ and is valid only until the next entry is added.
TraceEntry &VirtualReader::data_entry(uint8_t klass, uint8_t opcode, uint32_t address,
                                      bool first_in_file)
{
    if (!first_in_file && !trace_.empty()) {
        TraceEntry &last = trace_.back();
        if (last.klass == klass && last.opcode == opcode && last.address + last.length == address)
            return last;
    }
    trace_.push_back({klass, opcode, address, 0, 0, {}, 0});
    return trace_.back();
}

// ---- state and inspection ----

std::string VirtualReader::identification() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_ == Mode::Bootloader ? fw::kBootloaderIdentification
                                     : fw::image_identification(firmware_);
}

bool VirtualReader::in_bootloader() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_ == Mode::Bootloader;
}

std::vector<uint8_t> VirtualReader::firmware() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return firmware_;
}

void VirtualReader::load_firmware(std::vector<uint8_t> image)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Pads a short image with erased bytes and cuts a long one, so the offset checks against
    // kImageSize stay within firmware_.
    image.resize(fw::kImageSize, 0xFF);
    firmware_ = std::move(image);
    mode_ = fw::image_valid(firmware_) ? Mode::Firmware : Mode::Bootloader;
    pending_reboot_ = Reboot::None;
    update_session_ = false;
}

std::vector<TraceEntry> VirtualReader::trace() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return trace_;
}

ReaderCounters VirtualReader::counters() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return counters_;
}

void VirtualReader::clear_trace()
{
    std::lock_guard<std::mutex> lock(mutex_);
    trace_.clear();
    // The freeze fault compares against this total as well.
    const int files = counters_.command_files; // the unplug fault counts on
    counters_ = ReaderCounters{};
    counters_.command_files = files;
}

// Weak cells, the unerased byte and the endless erase are handed to the cartridge; the other
// faults are read from options_ when they matter. The command limits compare with the running
// total, so after 5 files a limit of 7 allows two more.
void VirtualReader::set_faults(const ReaderFaults &faults)
{
    std::lock_guard<std::mutex> lock(mutex_);
    options_.faults = faults;
    cartridge_.set_weak_cells(faults.weak_rom_byte, faults.weak_save_byte, faults.flaky_rom_byte);
    cartridge_.set_unerased_byte(faults.unerased_rom_byte);
    // flash() can be null, in which case there is no erase to hold up.
    if (NorFlash *flash = cartridge_.flash())
        flash->set_erase_never_ends(faults.erase_never_ends);
}

void VirtualReader::set_link(const LinkModel &link)
{
    std::lock_guard<std::mutex> lock(mutex_);
    options_.link = link;
}
