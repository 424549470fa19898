// nettle supplies the published tables and the cipher; this file adds the
// reader's byte order and the one process-wide context.
//
// nettle's header maps blowfish_set_key & co. onto its own symbols with
// macros, so those names are released before ours are declared.
#include <nettle/blowfish.h>
#undef blowfish_set_key
#undef blowfish_encrypt

#include "blowfish.h"

#include <cstring>

BlowfishContext blowfish_context;

namespace {

// blowfish_context in nettle's layout, made once per key: the cipher runs
// on it directly instead of on a fresh copy of the 4 KB schedule per block.
blowfish_ctx keyed_schedule;

constexpr int kKeyLength = 8;
constexpr int kBlockSize = 8;
static_assert(kBlockSize == BLOWFISH_BLOCK_SIZE, "Blowfish works on 8-byte blocks");
static_assert(sizeof(BlowfishContext::P) == sizeof(blowfish_ctx::p) &&
                  sizeof(BlowfishContext::S) == sizeof(blowfish_ctx::s),
              "same schedule as nettle's");

uint32_t load_le32(const uint8_t *at)
{
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void store_le32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void store_be32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint32_t load_be32(const uint8_t *at)
{
    return static_cast<uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
}

// nettle reads a block's halves most significant byte first.
void encrypt_halves(const blowfish_ctx &schedule, uint32_t *left, uint32_t *right)
{
    uint8_t block[kBlockSize];
    store_be32(block, *left);
    store_be32(block + 4, *right);
    nettle_blowfish_encrypt(&schedule, kBlockSize, block, block);
    *left = load_be32(block);
    *right = load_be32(block + 4);
}

} // namespace

void blowfish_set_key(const uint8_t *key)
{
    // nettle reports a weak key (an S-box entry repeated) by returning 0, yet
    // has built the full standard schedule all the same. The reader's key is
    // what it is: use the schedule either way.
    nettle_blowfish_set_key(&keyed_schedule, kKeyLength, key);
    std::memcpy(blowfish_context.P, keyed_schedule.p, sizeof blowfish_context.P);
    std::memcpy(blowfish_context.S, keyed_schedule.s, sizeof blowfish_context.S);
}

void blowfish_encrypt_block(const BlowfishContext *ctx, uint32_t *left, uint32_t *right)
{
    if (ctx == &blowfish_context)
        return encrypt_halves(keyed_schedule, left, right);
    blowfish_ctx schedule;
    std::memcpy(schedule.p, ctx->P, sizeof schedule.p);
    std::memcpy(schedule.s, ctx->S, sizeof schedule.s);
    encrypt_halves(schedule, left, right);
}

void blowfish_encrypt_buffer(uint8_t *data, int length)
{
    if (!data || length <= 0)
        return;
    // Callers pass whole blocks; a partial tail is left as it is rather than
    // encrypted past the end of the caller's data.
    const int blocks = length / kBlockSize;
    for (int b = 0; b < blocks; ++b) {
        uint8_t *block = data + b * kBlockSize;
        uint32_t left = load_le32(block);
        uint32_t right = load_le32(block + 4);
        blowfish_encrypt_block(&blowfish_context, &left, &right);
        store_le32(block, left);
        store_le32(block + 4, right);
    }
}
