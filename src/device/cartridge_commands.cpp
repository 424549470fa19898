#include "device/cartridge_commands.h"

#include "device/channel.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Application-channel opcodes (class byte 0x0A).
enum Opcode : uint8_t {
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

// The reader answers at most this many bytes per read request.
constexpr int kMaxReadRequest = 8192;
// Bus and I/O writes carry a 16-bit value.
constexpr int kValueLength = 2;

// Chunk sizes of the data commands.
constexpr int kSaveChunk = 500;
constexpr int kProgramChunk = 500;
constexpr int kFastProgramChunk = 480;
static_assert(sector::kPayload + kSaveChunk <= sector::kCheck, "a chunk fits its sector");

// The first bytes of every programming chunk travel scrambled, as one block.
constexpr int kScrambledBytes = 8;

int send_one(ReaderSession &session, CommandSector s)
{
    return send_command_sectors(session, s.data(), kSectorSize);
}

bool all_ff(const uint8_t *data, int length)
{
    return std::all_of(data, data + length, [](uint8_t b) { return b == 0xFF; });
}

// Scrambles the chunk's first block in place in the caller's buffer and
// leaves the whole encrypted block in `payload`. A chunk shorter than a block
// is encrypted padded with the zeros its sector carries, so nothing past the
// caller's data is touched.
void scramble_chunk(const BlowfishContext &key, uint8_t *chunk, int length, uint8_t *payload)
{
    uint8_t block[kScrambledBytes] = {};
    const int n = std::min(length, kScrambledBytes);
    std::memcpy(block, chunk, static_cast<size_t>(n));
    blowfish_encrypt_buffer(&key, block, kScrambledBytes);
    std::memcpy(chunk, block, static_cast<size_t>(n));
    std::memcpy(payload, block, kScrambledBytes);
}

// Cuts `source` into chunks of `chunk_size` bytes, one sector each, and sends
// them all in one write. Programming chunks are tested for blankness and
// scrambled (in `source` as well).
int send_chunks(ReaderSession &session, uint8_t opcode, int address, uint8_t *source, int length,
                int chunk_size, bool programming)
{
    if (length < 0 || (length > 0 && !source))
        return 0;
    const int count = (length + chunk_size - 1) / chunk_size;
    std::unique_ptr<uint8_t[]> sectors(new (std::nothrow)
                                           uint8_t[static_cast<size_t>(count) * kSectorSize]);
    if (!sectors)
        return 0;
    for (int k = 0; k < count; ++k) {
        uint8_t *chunk = source + k * chunk_size;
        const int chunk_length = std::min(chunk_size, length - k * chunk_size);
        const bool blank = programming && all_ff(chunk, chunk_length);
        const CommandSector s = make_sector(blank ? sector::kBlankChunk : sector::kApplication,
                                            opcode, static_cast<uint32_t>(address + k * chunk_size),
                                            static_cast<uint32_t>(chunk_length));
        uint8_t *out = sectors.get() + k * kSectorSize;
        std::memcpy(out, s.data(), kSectorSize);
        std::memcpy(out + sector::kPayload, chunk, static_cast<size_t>(chunk_length));
        if (programming)
            scramble_chunk(session.scrambling(), chunk, chunk_length, out + sector::kPayload);
    }
    return send_command_sectors(session, sectors.get(), count * kSectorSize);
}

// Without the request sent the reply file would still hold the previous
// answer, so a failed send hands over zeros.
int send_read_request(ReaderSession &session, int address, void *dest, int count)
{
    const int sent = send_one(session, make_sector(sector::kApplication, kReadBlock,
                                                   static_cast<uint32_t>(address),
                                                   static_cast<uint32_t>(count)));
    if (sent == 0)
        std::memset(dest, 0, static_cast<size_t>(count));
    return sent;
}

int send_value(ReaderSession &session, uint8_t opcode, int address, int value)
{
    CommandSector s =
        make_sector(sector::kApplication, opcode, static_cast<uint32_t>(address), kValueLength);
    put_le16(&s[sector::kPayload], static_cast<uint32_t>(value));
    return send_one(session, s);
}

} // namespace

int init_device(ReaderSession &session)
{
    return send_one(session, make_sector(sector::kApplication, kInit));
}

int read_cartridge_block(ReaderSession &session, int address, void *dest, int count)
{
    if (!dest || count <= 0 || count > kMaxReadRequest)
        return 0;
    if (send_read_request(session, address, dest, count) == 0)
        return 0;
    return read_reply(session, 0, dest, count);
}

int read_cartridge(ReaderSession &session, int address, void *dest, int count)
{
    if (!dest || count <= 0)
        return 0;
    if (count < kMaxReadRequest)
        return read_cartridge_block(session, address, dest, count);
    uint8_t *out = static_cast<uint8_t *>(dest);
    for (int offset = 0; offset < count; offset += kMaxReadRequest) {
        const int piece = std::min(kMaxReadRequest, count - offset);
        if (read_cartridge_block(session, address + offset, out + offset, piece) < piece) {
            std::memset(out, 0, static_cast<size_t>(count));
            return 0;
        }
    }
    return count;
}

int read_status(ReaderSession &session, int address, bool *ok)
{
    uint8_t value[kValueLength] = {};
    const bool read =
        send_one(session, make_sector(sector::kApplication, kReadStatus,
                                      static_cast<uint32_t>(address), kValueLength)) != 0 &&
        read_reply(session, 0, value, kValueLength) != 0;
    if (ok)
        *ok = read;
    return read ? value[0] | value[1] << 8 : 0;
}

int write_save_blocks(ReaderSession &session, int address, const uint8_t *source, int length)
{
    // Save chunks are only copied, never changed.
    return send_chunks(session, kWriteSave, address, const_cast<uint8_t *>(source), length,
                       kSaveChunk, false);
}

int write_cartridge_byte(ReaderSession &session, int address, int value)
{
    return send_value(session, kWriteByte, address, value);
}

int write_io(ReaderSession &session, int address, int value)
{
    return send_value(session, kWriteIo, address, value);
}

int program_blocks_stable(ReaderSession &session, int address, uint8_t *source, int length)
{
    return send_chunks(session, kProgramStable, address, source, length, kProgramChunk, true);
}

int program_blocks_high(ReaderSession &session, int address, uint8_t *source, int length)
{
    return send_chunks(session, kProgramHigh, address, source, length, kProgramChunk, true);
}

int program_blocks_fast(ReaderSession &session, int address, uint8_t *source, int length)
{
    return send_chunks(session, kProgramFast, address, source, length, kFastProgramChunk, true);
}

int read_device_key(ReaderSession &session, uint8_t *dest)
{
    constexpr int kKeyReplyBytes = 16;
    if (!dest)
        return 0;
    int n = 0;
    if (send_one(session, make_sector(sector::kBootloader, sector::kReadDeviceKey)) != 0)
        n = read_reply(session, 0, dest, kKeyReplyBytes);
    if (n < kKeyReplyBytes) {
        std::memset(dest, 0, kKeyReplyBytes);
        return 0;
    }
    return n;
}
