// The flash chip of a rewritable cartridge: the chips the program knows, as
// data (every row is walked by a self-check test; add a chip here and
// nowhere else), and how the chip is asked for its identifiers.
#pragma once

#include "device/reader_session.h"

#include <array>
#include <cstdint>

// Speed classes of a flash chip; they choose the FAST programming command.
enum FlashSpeed : int32_t { kLowSpeed = 0, kHighSpeed = 1, kFastSpeed = 2 };

struct KnownChip {
    uint8_t manufacturer; // JEDEC identifier pair
    uint8_t device;
    int32_t size; // bytes
    FlashSpeed speed;
};

inline constexpr std::array<KnownChip, 6> kKnownChips{{
    // manufacturer, device, size, speed
    {0x20, 0xCA, 0x400000, kHighSpeed},
    {0x20, 0xCB, 0x400000, kHighSpeed},
    {0x20, 0xED, 0x800000, kHighSpeed},
    {0x20, 0xFD, 0x800000, kHighSpeed},
    {0x01, 0x7E, 0x800000, kFastSpeed},
    {0x04, 0x0C, 0x80000, kLowSpeed},
}};

struct FlashInfo {
    int32_t size = 0;         // bytes; 0 for a chip not in the known-chip table
    int32_t speed = 0;        // a FlashSpeed
    int32_t manufacturer = 0; // kept only for a chip not in the table
    int32_t device = 0;       // kept only for a chip not in the table
    bool detected = false;    // a flash chip answered the identifier read
};

// Puts the chip of bank 255 into identifier mode, reads the identifiers and
// returns the chip to reading. 1 when a flash chip answered, 0 when none
// did, -1 when the reader itself did not answer.
int detect_flash_chip(ReaderSession &session, FlashInfo *info);
