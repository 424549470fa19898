// CRC32, MD5, SHA-1 and SHA-256 of a byte stream, fed piece by piece as the
// data arrives, so an image is hashed without a second pass or a copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

namespace checks {

struct Digests {
    uint64_t size = 0;
    uint32_t crc32 = 0;
    std::array<uint8_t, 16> md5{};
    std::array<uint8_t, 20> sha1{};
    std::array<uint8_t, 32> sha256{};
};

// Lower-case hexadecimal of a byte string ("d41d8cd9...").
std::string to_hex(const uint8_t *data, size_t size);
template <size_t N> std::string to_hex(const std::array<uint8_t, N> &bytes)
{
    return to_hex(bytes.data(), N);
}
// CRC32 as the 8 hex digits DAT files use, upper case ("A1B2C3D4").
std::string crc_hex(uint32_t crc);

// The three cryptographic hashes; CRC32 is left to the caller, which can
// combine per-piece values (see ImageScanner). A plain value: copying it
// snapshots the stream so far.
class StreamHasher {
  public:
    StreamHasher();
    void update(const uint8_t *data, size_t size);
    // Digests of everything fed so far (crc32 left 0); the stream goes on.
    Digests peek() const;

  private:
    uint64_t size_ = 0;
    md5_ctx md5_;
    sha1_ctx sha1_;
    sha256_ctx sha256_;
};

// All four digests of one buffer.
Digests hash_buffer(std::string_view data);

} // namespace checks
