/*
 * Feeds bytes to three running digest contexts and formats results as hex. Because peek works on
 * copies, one StreamHasher can report digests at several lengths of the same stream; hash_buffer
 * runs it once over a whole buffer and adds the CRC32.
 */
#include "checks/hashes.h"

#include <cstdio>
#include <zlib.h>

namespace checks {

std::string to_hex(const uint8_t *data, size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // High nibble first: byte 0xD4 becomes "d4".
        text[2 * i] = kDigits[data[i] >> 4];
        text[2 * i + 1] = kDigits[data[i] & 15];
    }
    return text;
}

std::string crc_hex(uint32_t crc)
{
    // Eight digits plus the terminating NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", unsigned(crc));
    return text;
}

StreamHasher::StreamHasher()
{
    md5_init(&md5_);
    sha1_init(&sha1_);
    sha256_init(&sha256_);
}

void StreamHasher::update(const uint8_t *data, size_t size)
{
    md5_update(&md5_, size, data);
    sha1_update(&sha1_, size, data);
    sha256_update(&sha256_, size, data);
    size_ += size;
}

Digests StreamHasher::peek() const
{
    // Finishing a digest resets its context, so finish copies.
    Digests d;
    d.size = size_;
    md5_ctx md5 = md5_;
    sha1_ctx sha1 = sha1_;
    sha256_ctx sha256 = sha256_;
    md5_digest(&md5, d.md5.size(), d.md5.data());
    sha1_digest(&sha1, d.sha1.size(), d.sha1.data());
    sha256_digest(&sha256, d.sha256.size(), d.sha256.data());
    return d;
}

Digests hash_buffer(std::string_view data)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.data());
    StreamHasher hasher;
    hasher.update(bytes, data.size());
    Digests d = hasher.peek();
    // peek leaves crc32 at 0, so it is filled in here from the same bytes.
    d.crc32 = uint32_t(crc32_z(0, bytes, data.size()));
    return d;
}

} // namespace checks
