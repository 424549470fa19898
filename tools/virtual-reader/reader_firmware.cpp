/*
 * Builds and checks firmware images whose bytes follow entirely from the identification text, so
 * the same text gives the same image on every run. The text is hashed into a seed, the seed drives
 * the filler, and the image sum comes last because it covers all before it. image_identification()
 * checks nothing, so the image must be long enough to hold the text field.
 */
#include "reader_firmware.h"

#include <algorithm>
#include <cstring>

namespace reader_firmware {

namespace {

constexpr char kMagic[8] = {'W', 'S', 'C', 'V', 'R', 'F', 'W', '1'};
constexpr size_t kIdentificationAt = sizeof kMagic;
constexpr size_t kSumAt = kImageSize - 2;

// Deterministic filler: a 32-bit linear congruential sequence.
void fill(uint8_t *data, size_t length, uint32_t seed)
{
    for (size_t i = 0; i < length; ++i) {
        // Unsigned arithmetic wraps at 32 bits. The top byte is taken because the low bits of such
        // a sequence repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        data[i] = uint8_t(seed >> 24);
    }
}

uint32_t seed_of(const std::string &text)
{
    uint32_t seed = 2166136261u; // FNV-1a
    for (unsigned char c : text)
        seed = (seed ^ c) * 16777619u;
    return seed;
}

uint16_t image_sum(const std::vector<uint8_t> &image)
{
    uint16_t sum = 0;
    for (size_t i = 0; i < kSumAt; ++i)
        sum = uint16_t(sum + image[i]);
    return sum;
}

} // namespace

uint16_t block_checksum(const uint8_t *data, size_t length)
{
    uint16_t sum = 0;
    // The rotation makes byte order count: 1, 2 gives 4, while 2, 1 gives 5. A plain sum would be
    // 3 for both.
    for (size_t i = 0; i < length; ++i)
        sum = uint16_t(uint16_t(sum << 1 | sum >> 15) + data[i]);
    return sum;
}

std::vector<uint8_t> bootloader()
{
    std::vector<uint8_t> code(kBootloaderBlocks * kBlockSize);
    fill(code.data(), code.size(), seed_of(kBootloaderIdentification));
    return code;
}

std::vector<uint8_t> build_image(const std::string &identification)
{
    std::vector<uint8_t> image(kImageSize, 0);
    std::memcpy(image.data(), kMagic, sizeof kMagic);
    // Cut to 15 bytes, so the zero-filled buffer supplies the closing NUL. The filler seed still
    // uses the whole text.
    const size_t n = std::min(identification.size(), kIdentificationSize - 1);
    std::memcpy(image.data() + kIdentificationAt, identification.data(), n);
    const size_t filler = kIdentificationAt + kIdentificationSize;
    fill(image.data() + filler, kSumAt - filler, seed_of(identification));
    const uint16_t sum = image_sum(image);
    image[kSumAt] = uint8_t(sum);
    image[kSumAt + 1] = uint8_t(sum >> 8);
    return image;
}

bool image_valid(const std::vector<uint8_t> &image)
{
    if (image.size() != kImageSize || std::memcmp(image.data(), kMagic, sizeof kMagic) != 0)
        return false;
    return image_sum(image) == uint16_t(image[kSumAt] | image[kSumAt + 1] << 8);
}

std::string image_identification(const std::vector<uint8_t> &image)
{
    const char *text = reinterpret_cast<const char *>(image.data() + kIdentificationAt);
    // The bound stops the search at 16 bytes if the field holds no NUL.
    return std::string(text, strnlen(text, kIdentificationSize));
}

} // namespace reader_firmware
