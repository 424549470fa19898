// The virtual reader as a device sees its host: command files of any bytes.
// Input: one flags byte, then command files, each a count byte (1 to 8
// sectors) and that many 512-byte sectors (the last one may be torn).
// With flag bit 0 every whole sector gets a right marker and check bytes
// stamped in, so that mutations get past the framing into the commands;
// bit 1 starts the reader in its bootloader, bit 2 holds a mask ROM.
// After every file the reply, the identification and the window are read.
#include "virtual-reader/reader_firmware.h"
#include "virtual-reader/reader_sector.h"
#include "virtual-reader/virtual_reader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    ReaderOptions options;
    options.cartridge.rom.assign(0x10000, 0x00);
    options.cartridge.kind = flags & 4 ? RomKind::MaskRom : RomKind::Flash;
    options.cartridge.flash_size = 0x10000; // one bank: small enough to build per input
    options.cartridge.sram_size = flags & 8 ? 0 : 8192;
    options.cartridge.erase_time_us = 1000;
    if (flags & 2)
        options.firmware_identification.clear();
    VirtualReader reader(options);

    std::vector<uint8_t> out(VirtualReader::kMaxReply + 64);
    size_t at = 1;
    while (at < size) {
        const size_t sectors = size_t(data[at++] % 8) + 1;
        const size_t length = std::min(sectors * reader_sector::kSize, size - at);
        std::vector<uint8_t> file(data + at, data + at + length);
        at += length;
        if (flags & 1)
            for (size_t s = 0; s + reader_sector::kSize <= file.size(); s += reader_sector::kSize)
                reader_sector::frame(file.data() + s);
        if (!reader.create_command_file())
            continue;
        reader.command_file_closed(file);
        reader.read(ReaderFile::Reply, 0, out.data(), out.size());
        reader.read(ReaderFile::Reply, VirtualReader::kIdentificationOffset - 8, out.data(), 32);
        reader.read(ReaderFile::Window, 0xFFFF0, out.data(), 64); // 16 past the end
        reader.read(ReaderFile::Command, 0, out.data(), out.size());
    }
    return 0;
}
