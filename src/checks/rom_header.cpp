/*
 * Turns the 16 footer bytes of an image into a RomHeader and sums an image for comparison with the
 * checksum stored there. decode_footer keeps the raw bytes, tests single bits of them and looks
 * the size, save and mapper codes up in tables. A code without a row leaves 0 or null in the
 * header instead of failing the decoding.
 */
#include "checks/rom_header.h"

namespace checks {

namespace {

// The values count up from 0 and are the byte offsets themselves, so kMaintenance is 5 and
// kChecksumHigh is 15. A name inserted or moved shifts every field after it.
enum FooterByte : size_t {
    kJump = 0,
    kOffsetLow,
    kOffsetHigh,
    kSegmentLow,
    kSegmentHigh,
    kMaintenance,
    kPublisher,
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

// Low byte first: the bytes 0x34, 0x12 give 0x1234.
uint16_t word_at(const uint8_t *footer, size_t low)
{
    return uint16_t(footer[low] | footer[low + 1] << 8);
}

} // namespace

uint32_t rom_size_for_code(uint8_t code)
{
    for (const RomSizeCode &r : kRomSizeCodes)
        if (r.code == code)
            return uint32_t(r.size);
    return 0;
}

bool save_for_code(uint8_t code, uint32_t &size, SaveType &type)
{
    size = 0;
    type = kSaveNone;
    for (const SaveCode &s : kSaveCodes)
        if (s.code == code) {
            size = uint32_t(s.size);
            type = s.type;
            return true;
        }
    // No row matched: 0x00 still counts as known, meaning no save memory, while another code is
    // reported as unknown with the same zero size.
    return code == 0x00;
}

RomHeader decode_footer(const uint8_t *footer)
{
    RomHeader h;
    h.jump_opcode = footer[kJump];
    h.far_jump = footer[kJump] == kFarJumpOpcode;
    h.start_offset = word_at(footer, kOffsetLow);
    h.start_segment = word_at(footer, kSegmentLow);
    h.maintenance = footer[kMaintenance];
    h.skips_splash = (footer[kMaintenance] & kSkipsSplash) != 0;
    h.start_refused = (footer[kMaintenance] & kMustBeZero) != 0;
    h.publisher = footer[kPublisher];
    h.colour_raw = footer[kColour];
    h.colour = (footer[kColour] & 1) != 0;
    h.game_number = footer[kGameNumber];
    h.version = footer[kVersion];
    h.eeprom_writable = (footer[kVersion] & kEepromWritable) != 0;
    h.rom_size_code = footer[kRomSizeCode];
    h.save_code = footer[kSaveCode];
    h.flags = footer[kFlags];
    h.vertical = (footer[kFlags] & kVertical) != 0;
    h.rom_bus_width = (footer[kFlags] & kRomBus16) ? 16 : 8;
    h.rom_wait_states = (footer[kFlags] & kRomWait) ? 1 : 0;
    h.mapper = footer[kMapper];
    // Keeps a pointer to the table's row; it stays null when no row has this code.
    for (const MapperCode &m : kMapperCodes)
        if (m.code == h.mapper)
            h.mapper_code = &m;
    h.stored_checksum = word_at(footer, kChecksumLow);
    h.rom_size = rom_size_for_code(h.rom_size_code);
    h.save_code_known = save_for_code(h.save_code, h.save_size, h.save_type);
    return h;
}

uint16_t image_checksum(const uint8_t *image, size_t size)
{
    uint32_t sum = 0;
    // Written as i + 2 < size because size - 2 would wrap around for sizes 0 and 1. With 16 bytes
    // it adds bytes 0 to 13.
    for (size_t i = 0; i + 2 < size; ++i)
        sum += image[i];
    return uint16_t(sum);
}

} // namespace checks
