// Talks to a virtual reader the way a host does, through its in-process
// volume: command sectors framed and written to CMD.CMD in one write, reads
// of H-DRIVER.DMP and DUMP.ROM. Independent of the program's channel code.
#pragma once

#include "support/reader_volume.h"
#include "virtual-reader/reader_sector.h"
#include "virtual-reader/virtual_reader.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes make_sector(uint8_t klass, uint8_t opcode, uint32_t address = 0, uint16_t length = 0,
                         const Bytes &payload = {}, size_t payload_at = reader_sector::kPayload)
{
    Bytes s(reader_sector::kSize, 0);
    s[reader_sector::kClass] = klass;
    s[reader_sector::kOpcode] = opcode;
    for (int i = 0; i < 4; ++i)
        s[reader_sector::kAddress + i] = uint8_t(address >> (8 * i));
    s[reader_sector::kLength] = uint8_t(length);
    s[reader_sector::kLength + 1] = uint8_t(length >> 8);
    std::copy(payload.begin(), payload.end(), s.begin() + payload_at);
    reader_sector::frame(s.data());
    return s;
}

struct HostSide {
    explicit HostSide(ReaderOptions options = {})
        : reader(std::make_shared<VirtualReader>(std::move(options))), volume(reader)
    {
    }

    // Writes `sectors` as one CMD.CMD; false when it cannot be created.
    bool send(const Bytes &sectors)
    {
        std::unique_ptr<HostFile> f = volume.create_file("CMD.CMD");
        if (!f)
            return false;
        const bool written =
            f->write(sectors.data(), int64_t(sectors.size())) == int64_t(sectors.size());
        return f->close() && written;
    }
    bool app(uint8_t opcode, uint32_t address = 0, uint16_t length = 0, const Bytes &payload = {})
    {
        return send(
            make_sector(reader_sector::kClassApplication, opcode, address, length, payload));
    }
    bool boot(uint8_t opcode, uint32_t address = 0)
    {
        return send(make_sector(reader_sector::kClassBootloader, opcode, address));
    }
    void write_io(uint32_t address, uint8_t value) { app(0x09, address, 2, {value, 0}); }
    void write_byte(uint32_t address, uint8_t value) { app(0x07, address, 2, {value, 0}); }

    Bytes read(const std::string &name, uint32_t offset, size_t count)
    {
        std::unique_ptr<HostFile> f = volume.open_uncached(name);
        if (!f || !f->seek(offset))
            return {};
        Bytes data(count);
        const int64_t n = f->read(data.data(), int64_t(count));
        data.resize(n < 0 ? 0 : size_t(n));
        return data;
    }
    Bytes reply(size_t count) { return read("H-DRIVER.DMP", 0, count); }
    std::string identification()
    {
        const Bytes block = read("H-DRIVER.DMP", VirtualReader::kIdentificationOffset, 16);
        return std::string(reinterpret_cast<const char *>(block.data()),
                           strnlen(reinterpret_cast<const char *>(block.data()), block.size()));
    }
    uint16_t status(uint32_t address)
    {
        app(0x05, address, 2);
        const Bytes r = reply(2);
        return uint16_t(r[0] | r[1] << 8);
    }
    void chip_erase()
    {
        write_io(0xC0002, 0);
        const std::pair<uint32_t, uint8_t> cycles[] = {{0x20AAA, 0xAA}, {0x20555, 0x55},
                                                       {0x20AAA, 0x80}, {0x20AAA, 0xAA},
                                                       {0x20555, 0x55}, {0x20AAA, 0x10}};
        for (const auto &c : cycles)
            write_byte(c.first, c.second);
    }

    std::shared_ptr<VirtualReader> reader;
    ReaderVolume volume;
};
