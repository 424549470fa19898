#include "rom_header.h"

namespace checks {

namespace {

constexpr uint32_t kRomSizes[] = {0x20000,  0x40000,  0x80000,  0x100000, 0x200000,
                                  0x300000, 0x400000, 0x600000, 0x800000, 0x1000000};

struct SaveCode {
    uint8_t code;
    uint32_t size;
    SaveKind kind;
};
constexpr SaveCode kSaveCodes[] = {
    {0x01, 0x2000, SaveKind::Sram},  {0x02, 0x8000, SaveKind::Sram},
    {0x03, 0x20000, SaveKind::Sram}, {0x04, 0x40000, SaveKind::Sram},
    {0x05, 0x80000, SaveKind::Sram}, {0x10, 128, SaveKind::Eeprom},
    {0x20, 2048, SaveKind::Eeprom},  {0x50, 1024, SaveKind::Eeprom},
};

enum FooterByte : size_t {
    kPublisher = 6,
    kColour,
    kGameNumber,
    kVersion,
    kRomSizeCode,
    kSaveCode,
    kFlags,
    kMapper,
    kChecksumLow,
    kChecksumHigh,
};

} // namespace

uint32_t rom_size_for_code(uint8_t code)
{
    return code < sizeof kRomSizes / sizeof kRomSizes[0] ? kRomSizes[code] : 0;
}

void save_for_code(uint8_t code, uint32_t &size, SaveKind &kind)
{
    size = 0;
    kind = SaveKind::None;
    for (const SaveCode &s : kSaveCodes)
        if (s.code == code) {
            size = s.size;
            kind = s.kind;
        }
}

RomHeader decode_footer(const uint8_t *footer)
{
    RomHeader h;
    h.publisher = footer[kPublisher];
    h.colour_raw = footer[kColour];
    h.colour = (footer[kColour] & 1) != 0;
    h.game_number = footer[kGameNumber];
    h.version = footer[kVersion];
    h.rom_size_code = footer[kRomSizeCode];
    h.save_code = footer[kSaveCode];
    h.flags = footer[kFlags];
    h.vertical = (footer[kFlags] & 1) != 0;
    h.mapper = footer[kMapper];
    h.stored_checksum = uint16_t(footer[kChecksumLow] | footer[kChecksumHigh] << 8);
    h.rom_size = rom_size_for_code(h.rom_size_code);
    save_for_code(h.save_code, h.save_size, h.save_kind);
    return h;
}

uint16_t image_checksum(const uint8_t *image, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 2 < size; ++i)
        sum += image[i];
    return uint16_t(sum);
}

ChecksumState checksum_state(uint16_t stored, uint16_t computed)
{
    if (stored == 0)
        return ChecksumState::NotSet;
    return stored == computed ? ChecksumState::Match : ChecksumState::Mismatch;
}

} // namespace checks
