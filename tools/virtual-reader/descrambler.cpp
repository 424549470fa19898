#include "descrambler.h"

#include <nettle/blowfish.h>

#include <utility>

struct Descrambler::Context {
    blowfish_ctx ctx;
};

namespace {

// nettle loads each half most significant byte first; the program's halves
// are least significant byte first.
void swap_halves(uint8_t *block)
{
    std::swap(block[0], block[3]);
    std::swap(block[1], block[2]);
    std::swap(block[4], block[7]);
    std::swap(block[5], block[6]);
}

} // namespace

Descrambler::Descrambler(const std::array<uint8_t, 8> &key) : context_(std::make_unique<Context>())
{
    // A weak key only means repeated S-box entries; the schedule is still
    // the one the program computes, so the result is not looked at.
    (void)blowfish_set_key(&context_->ctx, key.size(), key.data());
}

Descrambler::~Descrambler() = default;

void Descrambler::decrypt_block(uint8_t *block) const
{
    swap_halves(block);
    blowfish_decrypt(&context_->ctx, 8, block, block);
    swap_halves(block);
}
