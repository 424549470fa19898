// Undoes the program's payload scrambling: the first 8 bytes of every
// programming chunk are one Blowfish block, encrypted with the device key,
// whose two 32-bit halves are stored least significant byte first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class Descrambler {
  public:
    explicit Descrambler(const std::array<uint8_t, 8> &key);
    ~Descrambler();
    Descrambler(const Descrambler &) = delete;
    Descrambler &operator=(const Descrambler &) = delete;

    // Decrypts the 8 bytes at `block` in place.
    void decrypt_block(uint8_t *block) const;

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};
