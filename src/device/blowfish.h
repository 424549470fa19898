// Payload scrambling: Blowfish with the reader's byte order (each 32-bit half
// of a block loaded and stored least significant byte first).
#pragma once

#include <cstdint>

// The key schedule of one reader's device key; each reader session keeps
// its own.
struct BlowfishContext {
    uint32_t P[18];
    uint32_t S[4][256];
};

// Keys `ctx` with the 8-byte device key.
void blowfish_set_key(BlowfishContext *ctx, const uint8_t *key);
// Standard 16-round Blowfish on the two halves as numbers.
void blowfish_encrypt_block(const BlowfishContext *ctx, uint32_t *left, uint32_t *right);
// Encrypts length / 8 independent 8-byte blocks in place (callers pass a
// multiple of 8; a partial tail is left alone); nothing for length <= 0.
void blowfish_encrypt_buffer(const BlowfishContext *ctx, uint8_t *data, int length);
