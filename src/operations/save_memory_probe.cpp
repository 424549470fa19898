/*
 * Sizes save memory by finding where it repeats. The first pass collects offsets that read like
 * offset 0, from the caller's copy if there is one; the second changes that byte and looks on the
 * cartridge for the offset that follows it. Once a write has been tried, the old byte is written
 * back before the function returns.
 */
#include "operations/save_memory_probe.h"

#include "device/cartridge_commands.h"
#include "device/cartridge_map.h"

#include <vector>

using namespace cartridge;

namespace {

// The smallest SRAM of the header's save codes (64 Kbit): no smaller
// repetition is looked for.
constexpr int kSmallestSram = 8192;

bool read_save_byte(ReaderSession &session, int offset, uint8_t *value)
{
    // The bank is selected before the window is read: offset 0x20000 is the start of bank 2.
    return write_io(session, kSaveBankRegister, offset / kBlockSize) != 0 &&
           read_cartridge(session, kSaveWindow + offset % kBlockSize, value, 1) != 0;
}

bool write_first_byte(ReaderSession &session, uint8_t value)
{
    return write_io(session, kSaveBankRegister, 0) != 0 &&
           write_save_blocks(session, kSaveWindow, &value, 1) != 0;
}

} // namespace

SaveProbe probe_save_memory(ReaderSession &session, int limit, const uint8_t *known)
{
    const auto content = [&session, known](int offset, uint8_t *value) {
        if (!known)
            return read_save_byte(session, offset, value);
        *value = known[offset];
        return true;
    };
    SaveProbe probe;
    if (!content(0, &probe.first))
        return probe;
    const uint8_t first = probe.first;
    // An offset that reads otherwise than offset 0 is another cell.
    std::vector<int> alike;
    // A limit of 0x80000 tests 0x2000, 0x4000 and so on up to 0x40000.
    for (int offset = kSmallestSram; offset < limit; offset *= 2) {
        uint8_t value = 0;
        if (!content(offset, &value))
            return probe;
        if (value == first)
            alike.push_back(offset);
    }
    // A limit of 8192 or less also ends here, with nothing compared.
    if (alike.empty()) {
        probe.size = limit;
        return probe;
    }

    // Flipping every bit guarantees a different value: 0x5A becomes 0xA5.
    const uint8_t changed = first ^ 0xFF;
    int size = limit;
    uint8_t seen = 0;
    probe.changed = true;
    bool answered = write_first_byte(session, changed) && read_save_byte(session, 0, &seen);
    if (answered && seen != changed)
        size = 0;
    // The offsets ascend, so the first to show the change is the smallest repeat. With 32 KB,
    // 0x2000 and 0x4000 keep their old value and 0x8000 changes.
    for (size_t i = 0; answered && size == limit && i < alike.size(); ++i) {
        answered = read_save_byte(session, alike[i], &seen);
        if (answered && seen == changed)
            size = alike[i];
    }
    // Put back whatever the steps above did or did not get through.
    uint8_t back = 0;
    probe.restored =
        write_first_byte(session, first) && read_save_byte(session, 0, &back) && back == first;
    probe.size = answered && probe.restored ? size : -1;
    return probe;
}
