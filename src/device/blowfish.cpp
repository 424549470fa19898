// nettle supplies the published tables and the key schedule; the rounds run
// here, on the context itself, in the reader's byte order.
//
// nettle's header maps blowfish_set_key & co. onto its own symbols with
// macros, so those names are released before ours are declared.
#include <nettle/blowfish.h>
#undef blowfish_set_key
#undef blowfish_encrypt

#include "device/blowfish.h"

#include <cstring>
#include <utility>

namespace {

constexpr int kKeyLength = 8;
constexpr int kBlockSize = 8;
constexpr int kRounds = 16;
static_assert(kBlockSize == BLOWFISH_BLOCK_SIZE, "Blowfish works on 8-byte blocks");
static_assert(kRounds == _BLOWFISH_ROUNDS &&
                  sizeof(BlowfishContext::P) == sizeof(blowfish_ctx::p) &&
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

uint32_t round_function(const BlowfishContext &ctx, uint32_t x)
{
    return ((ctx.S[0][x >> 24] + ctx.S[1][(x >> 16) & 0xFF]) ^ ctx.S[2][(x >> 8) & 0xFF]) +
           ctx.S[3][x & 0xFF];
}

} // namespace

void blowfish_set_key(BlowfishContext *ctx, const uint8_t *key)
{
    // nettle reports a weak key (an S-box entry repeated) by returning 0, yet
    // has built the full standard schedule all the same. The reader's key is
    // what it is: use the schedule either way.
    blowfish_ctx schedule;
    nettle_blowfish_set_key(&schedule, kKeyLength, key);
    std::memcpy(ctx->P, schedule.p, sizeof ctx->P);
    std::memcpy(ctx->S, schedule.s, sizeof ctx->S);
}

void blowfish_encrypt_block(const BlowfishContext *ctx, uint32_t *left, uint32_t *right)
{
    uint32_t l = *left;
    uint32_t r = *right;
    for (int i = 0; i < kRounds; ++i) {
        l ^= ctx->P[i];
        r ^= round_function(*ctx, l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= ctx->P[kRounds];
    l ^= ctx->P[kRounds + 1];
    *left = l;
    *right = r;
}

void blowfish_encrypt_buffer(const BlowfishContext *ctx, uint8_t *data, int length)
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
        blowfish_encrypt_block(ctx, &left, &right);
        store_le32(block, left);
        store_le32(block + 4, right);
    }
}
