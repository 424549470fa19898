// Decryption straight from nettle, the way the reader undoes the scrambling:
// each 32-bit half of a block stored least significant byte first.
#pragma once

#include <nettle/blowfish.h>
#undef blowfish_set_key
#undef blowfish_encrypt

#include <algorithm>
#include <array>
#include <cstdint>

inline std::array<uint8_t, 8> reader_decrypt(const uint8_t *key, const uint8_t *block)
{
    blowfish_ctx ctx;
    nettle_blowfish_set_key(&ctx, 8, key);
    std::array<uint8_t, 8> b;
    std::copy(block, block + 8, b.begin());
    std::reverse(b.begin(), b.begin() + 4);
    std::reverse(b.begin() + 4, b.end());
    nettle_blowfish_decrypt(&ctx, 8, b.data(), b.data());
    std::reverse(b.begin(), b.begin() + 4);
    std::reverse(b.begin() + 4, b.end());
    return b;
}
