// Reading the ROM twice: a dirty contact makes a byte read differently from
// one read to the next, which a single dump cannot show. Each block is read
// a second time; a block whose reads differ is read up to three times more,
// and every byte takes the value read most often.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class RomRereads {
  public:
    // A further read of the block being confirmed; false when the reader
    // did not answer.
    using ReadAgain = std::function<bool(uint8_t *block)>;

    // `block` holds the first read of `size` bytes from ROM offset `offset`;
    // on return it holds the value read most often for every byte. False
    // when a read failed (the block is then left as it was).
    bool confirm(uint8_t *block, int size, uint32_t offset, const ReadAgain &read_again);

    int blocks_reread() const { return reread_blocks; }
    // ROM offsets of the bytes whose reads did not all agree, in order.
    const std::vector<uint32_t> &unstable() const { return unstable_bytes; }

  private:
    int reread_blocks = 0;
    std::vector<uint32_t> unstable_bytes;
    std::vector<uint8_t> reads; // the further reads of a block, one after another
};
