/*
 * Builds a synthetic cartridge image in memory. generate turns a size code into a bank count
 * through rom_size and hands over to generate_banks, which fills the banks, then places the
 * footer, then stores the checksum. The checksum has to come last because it covers the footer as
 * well as the bank data. An unknown size code or bank count gives an empty vector, not a partial
 * image.
 */
#include "sample_rom.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace sample_rom {

namespace {

constexpr uint32_t kSizes[] = {0x20000,  0x40000,  0x80000,  0x100000, 0x200000,
                               0x300000, 0x400000, 0x600000, 0x800000, 0x1000000};
constexpr uint32_t kBank = 0x10000;
constexpr uint32_t kMaxBanks = 256;
constexpr size_t kFooterSize = 16;

// Offsets from the footer's start; the two-byte jump offset and segment put kMaintenance at 5 and
// kChecksum at 14.
enum FooterField : size_t {
    kJump,
    kJumpOffset,
    kJumpSegment = kJumpOffset + 2,
    kMaintenance = kJumpSegment + 2,
    kPublisher,
    kColour,
    kGameId,
    kVersion,
    kSizeCode,
    kSaveCode,
    kFlags,
    kMapper,
    kChecksum,
};

} // namespace

uint32_t rom_size(uint8_t size_code)
{
    return size_code < sizeof kSizes / sizeof kSizes[0] ? kSizes[size_code] : 0;
}

std::vector<uint8_t> generate(uint8_t size_code, uint8_t save_code)
{
    const uint32_t size = rom_size(size_code);
    if (size < kBank) // unknown size code
        return {};
    // Size code 2 is 0x80000 bytes, so 8 banks.
    return generate_banks(size / kBank, size_code, save_code);
}

std::vector<uint8_t> generate_banks(uint32_t banks, uint8_t size_code, uint8_t save_code)
{
    if (banks == 0 || banks > kMaxBanks)
        return {};
    const uint32_t size = banks * kBank;
    std::vector<uint8_t> rom(size);
    for (uint32_t b = 0; b < banks; ++b) {
        uint8_t *bank = rom.data() + b * kBank;
        // Every bank names itself, so a misplaced bank shows in a dump.
        for (uint32_t i = 0; i < kBank; ++i)
            bank[i] = uint8_t((i * 7 + b * 13) ^ (i >> 8));
        char label[64];
        // The numbers end at 255 whatever the size: 8 banks are labelled 248 to 255. Only n bytes
        // are copied below, so no NUL lands in the image.
        const int n =
            std::snprintf(label, sizeof label, "DERORUV SAMPLE CARTRIDGE BANK %03u OF %03u",
                          unsigned(256 - banks + b), unsigned(banks));
        std::memcpy(bank, label, size_t(n));
    }
    // Far jump to F000:0000 (offset, then segment, low bytes first): the
    // last bank's start, inside the image whatever its size.
    std::array<uint8_t, kFooterSize> footer{};
    footer[kJump] = 0xEA;
    footer[kJumpSegment + 1] = 0xF0;
    footer[kMaintenance] = 0x00;
    footer[kPublisher] = 0x00;
    footer[kColour] = 0x01;
    footer[kGameId] = 0x42;
    footer[kVersion] = 0x00;
    footer[kSizeCode] = size_code;
    footer[kSaveCode] = save_code;
    footer[kFlags] = 0x04; // horizontal, 16-bit ROM bus, no wait state
    footer[kMapper] = 0x00;
    std::memcpy(&rom[size - kFooterSize], footer.data(), kFooterSize);
    uint16_t sum = 0;
    // Stops short of the last two bytes, which hold the sum itself.
    for (uint32_t i = 0; i + 2 < size; ++i)
        sum = uint16_t(sum + rom[i]);
    rom[size - 2] = uint8_t(sum);
    rom[size - 1] = uint8_t(sum >> 8);
    return rom;
}

} // namespace sample_rom
