/*
 * Turns bus addresses into bytes of save memory, mask ROM or flash. An address is cut to 20 bits,
 * the bank registers give a bank number, and that number is folded onto the banks the ROM really
 * has. Single reads, range reads, writes and programming share this mapping, so a register change
 * affects the next access of each kind. Reads pass last through a step that inverts chosen bytes
 * to imitate faulty cells; the stored data stays unchanged.
 */
#include "cartridge.h"

#include <algorithm>

namespace {

constexpr uint32_t kSaveWindow = 0x10000;
constexpr uint32_t kRomWindow0 = 0x20000;
constexpr uint32_t kRomWindow1 = 0x30000;
constexpr uint32_t kLinearRom = 0x40000;
constexpr uint32_t kAddressSpace = 0x100000;
constexpr uint32_t kRegLinear = 0x00;
constexpr uint32_t kRegSave = 0x01;
constexpr uint32_t kRegRom0 = 0x02;
constexpr uint32_t kRegRom1 = 0x03;

// The image right-aligned in `size` bytes, erased (0xFF) in front.
std::vector<uint8_t> place_at_top(const std::vector<uint8_t> &image, uint32_t size)
{
    std::vector<uint8_t> storage(size, 0xFF);
    // An image larger than the storage loses its front, so the end, which belongs to bank 255, is
    // kept.
    const size_t n = std::min<size_t>(image.size(), size);
    std::copy(image.end() - n, image.end(), storage.end() - n);
    return storage;
}

// The result is 1 to 256 whole banks: 0 bytes give one bank, 0x10001 bytes give two, and more than
// 16 MB is held at 256.
uint32_t round_up_to_banks(size_t bytes)
{
    const size_t banks = (bytes + Cartridge::kBankSize - 1) / Cartridge::kBankSize;
    return uint32_t(std::clamp<size_t>(banks, 1, Cartridge::kBanks)) * Cartridge::kBankSize;
}

} // namespace

Cartridge::Cartridge(CartridgeOptions options, ReaderClock &clock) : sram_(options.sram_size, 0)
{
    switch (options.kind) {
    case RomKind::MaskRom:
        mask_rom_ = place_at_top(options.rom, round_up_to_banks(options.rom.size()));
        rom_banks_ = uint32_t(mask_rom_.size() / kBankSize);
        break;
    case RomKind::Flash: {
        const uint32_t size = options.flash_size ? round_up_to_banks(options.flash_size)
                                                 : uint32_t(kBanks) * kBankSize;
        flash_ = std::make_unique<NorFlash>(place_at_top(options.rom, size), options.manufacturer,
                                            options.device, options.erase_time_us, clock);
        rom_banks_ = size / kBankSize;
        break;
    }
    }
    reset_registers();
}

void Cartridge::reset_registers()
{
    io_.fill(0);
    // With 0xFF here, address 0xF0000 gives 0xFFF, cut to bank 255, so the end of the ROM is
    // visible before any register is written.
    io_[kRegLinear] = 0xFF;
    io_[kRegSave] = 0xFF;
    io_[kRegRom0] = 0xFF;
    io_[kRegRom1] = 0xFF;
}

uint32_t Cartridge::storage_offset(int bank, uint32_t in_bank) const
{
    const int first = kBanks - int(rom_banks_);
    const int n = int(rom_banks_);
    // The remainder of a negative number is negative in C++, hence the added n. With 3 banks,
    // first is 253, and bank 252 gives -1, then 2: the last stored bank.
    const int index = ((bank - first) % n + n) % n;
    return uint32_t(index) * kBankSize + in_bank;
}

std::optional<uint32_t> Cartridge::rom_bank_address(uint32_t address) const
{
    // The windows are tested from the highest down, so each test needs only its lower bound.
    address %= kAddressSpace;
    const uint32_t in_bank = address % kBankSize;
    // The mask drops the register's upper four bits: 0xFF with address 0x54321 gives 0xFF5, which
    // becomes bank 0xF5.
    if (address >= kLinearRom)
        return ((io_[kRegLinear] << 4 | address >> 16) & 0xFF) * kBankSize + in_bank;
    if (address >= kRomWindow1)
        return io_[kRegRom1] * kBankSize + in_bank;
    if (address >= kRomWindow0)
        return io_[kRegRom0] * kBankSize + in_bank;
    return std::nullopt;
}

std::optional<uint32_t> Cartridge::rom_offset(uint32_t address) const
{
    const std::optional<uint32_t> at = rom_bank_address(address);
    if (!at)
        return std::nullopt;
    return storage_offset(int(*at / kBankSize), *at % kBankSize);
}

void Cartridge::set_weak_cells(int64_t rom, int64_t save, int64_t flaky_rom)
{
    weak_rom_ = rom;
    weak_save_ = save;
    flaky_rom_ = flaky_rom;
    // Restarting the count makes the next read that covers the flaky byte an inverted one.
    flaky_reads_ = 0;
}

void Cartridge::set_unerased_byte(int64_t rom)
{
    if (!flash_)
        return;
    // The bank number is folded as for reads, so a mirrored bank names the same stored byte; a
    // negative value is passed on as -1.
    flash_->set_unerased_byte(
        rom < 0 ? -1 : int64_t(storage_offset(int(rom / kBankSize), uint32_t(rom % kBankSize))));
}

// ROM cells are compared by bank number, before mirroring, so a weak byte named in bank 255 reads
// correctly through a mirror of that bank.
void Cartridge::apply_weak_cells(uint32_t address, uint8_t *data, size_t n)
{
    address %= kAddressSpace;
    int64_t first = -1;
    int64_t weak = -1;
    if (address >= kSaveWindow && address < kRomWindow0 && !sram_.empty()) {
        first = int64_t(io_[kRegSave]) * kBankSize + address - kSaveWindow;
        weak = weak_save_;
    } else if (const std::optional<uint32_t> at = rom_bank_address(address)) {
        // A weak cell spoils data, not the chip's identifier or status reads.
        if (flash_ && (flash_->in_identifier_mode() || flash_->erasing()))
            return;
        first = *at;
        weak = weak_rom_;
        // The count moves only when the read covers the byte, because it is tested last; covering
        // reads 1, 4, 7 and so on are inverted.
        if (flaky_rom_ >= first && flaky_rom_ < first + int64_t(n) && flaky_reads_++ % 3 == 0)
            data[flaky_rom_ - first] ^= 0xFF;
    }
    // The test for first keeps "no cell" from matching "no memory": both are -1, and the first
    // byte would be inverted without it.
    if (weak >= first && weak < first + int64_t(n) && first >= 0)
        data[weak - first] ^= 0xFF;
}

uint8_t Cartridge::read(uint32_t address)
{
    uint8_t value = read_plain(address);
    apply_weak_cells(address, &value, 1);
    return value;
}

uint8_t Cartridge::read_plain(uint32_t address)
{
    address %= kAddressSpace;
    if (address >= kSaveWindow && address < kRomWindow0) {
        if (sram_.empty())
            return 0xFF;
        // With 32 KB of SRAM, addresses 0x10000 and 0x18000 reach the same byte, whatever the
        // register holds.
        return sram_[(uint32_t(io_[kRegSave]) * kBankSize + address - kSaveWindow) % sram_.size()];
    }
    const std::optional<uint32_t> offset = rom_offset(address);
    if (!offset)
        return 0xFF;
    return flash_ ? flash_->read(*offset) : mask_rom_[*offset];
}

size_t Cartridge::piece_length(uint32_t address, size_t count)
{
    // From 0x2FFF0, a count of 0x40 is cut to 0x10, since the next byte belongs to another window.
    return std::min<size_t>(count, kBankSize - address % kBankSize);
}

void Cartridge::read_range(uint32_t address, uint8_t *data, size_t count)
{
    while (count > 0) {
        // A range that runs past 0xFFFFF goes on at address 0.
        address %= kAddressSpace;
        const size_t n = piece_length(address, count);
        const std::optional<uint32_t> offset = rom_offset(address);
        if (address >= kSaveWindow && address < kRomWindow0 && !sram_.empty()) {
            // SRAM smaller than the bank repeats within it.
            size_t at =
                (uint32_t(io_[kRegSave]) * kBankSize + address - kSaveWindow) % sram_.size();
            // Only the first copy may start inside the SRAM; setting the position to 0 makes each
            // further one start at its beginning.
            for (size_t done = 0; done < n; at = 0) {
                const size_t k = std::min(n - done, sram_.size() - at);
                std::copy_n(sram_.begin() + at, k, data + done);
                done += k;
            }
        } else if (!offset) {
            std::fill_n(data, n, 0xFF);
        } else if (flash_) {
            flash_->read_range(*offset, data, n);
        } else {
            std::copy_n(mask_rom_.begin() + *offset, n, data);
        }
        apply_weak_cells(address, data, n);
        address += uint32_t(n);
        data += n;
        count -= n;
    }
}

void Cartridge::write(uint32_t address, uint8_t value)
{
    address %= kAddressSpace;
    if (address >= kSaveWindow && address < kRomWindow0) {
        if (!sram_.empty())
            sram_[(uint32_t(io_[kRegSave]) * kBankSize + address - kSaveWindow) % sram_.size()] =
                value;
        // The save window never falls through to the flash, even when there is no SRAM.
        return;
    }
    const std::optional<uint32_t> offset = rom_offset(address);
    if (offset && flash_)
        flash_->write(*offset, value);
}

bool Cartridge::program(uint32_t address, const uint8_t *data, size_t count)
{
    bool taken = true;
    while (count > 0) {
        const size_t n = piece_length(address % kAddressSpace, count);
        const std::optional<uint32_t> offset = rom_offset(address);
        // The earlier result stands last so that a failed piece does not stop later ones from
        // being programmed; put first, it would skip them.
        taken = offset && flash_ && flash_->program(*offset, data, n) && taken;
        address += uint32_t(n);
        data += n;
        count -= n;
    }
    return taken;
}

void Cartridge::write_io(uint32_t address, uint8_t value)
{
    // Addresses outside the 256 registers are ignored.
    if (address >= kIoBase && address < kIoBase + kIoCount)
        io_[address - kIoBase] = value;
}

std::vector<uint8_t> Cartridge::rom_bank(int bank) const
{
    // The bank registers and weak cells play no part here; a mirrored bank number gives the
    // content of the bank it repeats.
    const uint32_t start = storage_offset(bank, 0);
    const std::vector<uint8_t> &storage = flash_ ? flash_->array() : mask_rom_;
    return std::vector<uint8_t>(storage.begin() + start, storage.begin() + start + kBankSize);
}
