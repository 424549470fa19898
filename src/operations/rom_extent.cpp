#include "operations/rom_extent.h"

#include "device/cartridge_map.h"

#include <algorithm>
#include <vector>

using namespace cartridge;

namespace {

bool blank(const std::vector<uint8_t> &bank)
{
    return std::all_of(bank.begin(), bank.end(), [](uint8_t b) { return b == 0xFF; });
}

} // namespace

std::optional<RomExtent> find_rom_extent(int32_t header_size, const BankRead &read_bank)
{
    RomExtent extent{header_size, 0};
    if (header_size <= 0 || header_size % kBlockSize != 0)
        return extent;
    std::vector<uint8_t> probe(kBlockSize);
    // The lowest bank of the region found so far, once read: what the next
    // doubled region's lowest bank shows when it only mirrors.
    std::vector<uint8_t> lowest;
    std::vector<uint8_t> partner(kBlockSize);
    while (extent.size < kMaxRomSize) {
        const int first = kBankCount - extent.size / kBlockSize;
        const int banks = extent.size / kBlockSize;
        const int doubled = std::min(2 * extent.size, int32_t(kMaxRomSize));
        const int bank = kBankCount - doubled / kBlockSize;
        if (!read_bank(bank, probe.data()))
            return std::nullopt;
        ++extent.banks_read;
        if (blank(probe))
            break;
        // The bank of the region that `bank` shows when it mirrors it: the
        // lowest, unless the doubling was cut short at 16 MB.
        const int mirrored = first + ((bank - first) % banks + banks) % banks;
        if (mirrored == first && lowest.empty()) {
            lowest.resize(kBlockSize);
            if (!read_bank(first, lowest.data()))
                return std::nullopt;
            ++extent.banks_read;
        } else if (mirrored != first) {
            if (!read_bank(mirrored, partner.data()))
                return std::nullopt;
            ++extent.banks_read;
        }
        if (probe == (mirrored == first ? lowest : partner))
            break;
        extent.size = doubled;
        lowest = probe;
    }
    return extent;
}
