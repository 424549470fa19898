#include "checks/rom_header.h"

namespace checks {

namespace {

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
    for (const RomSizeCode &r : kRomSizeCodes)
        if (r.code == code)
            return uint32_t(r.size);
    return 0;
}

void save_for_code(uint8_t code, uint32_t &size, SaveType &type)
{
    size = 0;
    type = kSaveNone;
    for (const SaveCode &s : kSaveCodes)
        if (s.code == code) {
            size = uint32_t(s.size);
            type = s.type;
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
    save_for_code(h.save_code, h.save_size, h.save_type);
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
