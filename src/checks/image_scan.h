// Everything a dump is checked for, gathered in one pass as the data arrives:
// the four digests, the footer (header and checksum), whether the image is
// a smaller image repeated (a small cartridge read at a larger ROM SIZE, or a
// save memory smaller than the size chosen) and whether it is blank.
//
// Memory stays small whatever the image size: per 8 KB piece the scanner
// keeps a CRC32 and a byte sum, which give the CRC32 and the header checksum
// of any run of pieces; at every power-of-two length it keeps the digests of
// the image so far, which are the digests of the repeated image once the
// repetition is known.
#pragma once

#include "checks/hashes.h"
#include "checks/rom_header.h"

#include <array>
#include <cstdint>
#include <vector>

namespace checks {

// Repetition is looked for down to one 64 KB bank for a ROM (the smallest
// image the emulators load) and to 8 KB for a save memory (the smallest SRAM
// the header names).
constexpr uint64_t kSmallestRomImage = 0x10000;
constexpr uint64_t kSmallestSaveImage = 0x2000;

// What the header's stored checksum is compared with: the 16-bit sum of
// every byte but the last two (the stored sum itself), as the console's
// documentation and the emulators take it, over
enum class ChecksumSpan {
    Image,    // the whole image as fed
    Repeated, // the smallest image the data repeats: a small ROM mirrored
    Header,   // the last header.rom_size bytes: the ROM the header gives,
              // in a dump larger than that which does not repeat it
};

struct ChecksumSum {
    ChecksumSpan span = ChecksumSpan::Image;
    uint64_t bytes = 0; // summed: the image's last `bytes` bytes
    uint16_t sum = 0;
};

struct ScanResult {
    Digests whole; // of every byte fed

    // Every byte fed has one value (an erased chip, a save never written):
    // such data is blank, and is not said to repeat anything smaller.
    bool blank = false;
    uint8_t blank_byte = 0;

    // Length of the smallest power-of-two image that the data repeats (at
    // least `smallest` of finish()); whole.size when it does not repeat.
    uint64_t real_size = 0;
    bool repeated() const { return real_size < whole.size; }
    Digests real; // of the first real_size bytes (== whole when not repeated)
    // The repeated image doubled, and doubled again, short of the whole: a
    // DAT lists such an image for a ROM that itself repeats a smaller one
    // (a 64 KB game doubled into a 128 KB image).
    std::vector<Digests> doubled;

    bool has_footer = false; // at least kFooterSize bytes were fed
    RomHeader header;
    // The sums the stored one is compared with: the whole image's first,
    // then the repeated image's and the header's size when they apply.
    std::vector<ChecksumSum> sums;
    // The sum the verdict rests on: the first that matches, else the whole
    // image's.
    ChecksumSpan checksum_over = ChecksumSpan::Image;
    uint64_t checksum_span = 0; // its bytes
    uint16_t computed_checksum = 0;
    ChecksumState checksum = ChecksumState::NotSet;
};

class ImageScanner {
  public:
    static constexpr uint64_t kPiece = 0x2000;

    void add(const uint8_t *data, size_t size);
    // `smallest`: repetition is not looked for below this length
    // (kSmallestRomImage, kSmallestSaveImage).
    ScanResult finish(uint64_t smallest = kPiece) const;

  private:
    struct Piece {
        uint32_t crc = 0;
        uint32_t sum = 0;
        bool operator==(const Piece &o) const { return crc == o.crc && sum == o.sum; }
    };
    void add_within_piece(const uint8_t *data, size_t size);
    uint32_t crc_of(size_t first, size_t count) const;
    uint32_t sum_of(size_t first, size_t count) const;
    bool repeats_with(uint64_t period) const;

    uint64_t size_ = 0;
    bool uniform_ = true; // every byte so far equals first_
    uint8_t first_ = 0;
    StreamHasher hasher_;
    std::vector<Piece> pieces_;     // the last one may be partial
    std::vector<Digests> prefixes_; // digests at kPiece, 2 kPiece, 4 kPiece, ...
    std::array<uint8_t, kFooterSize> tail_{};
};

// The whole check of an image held in memory (a file the user picked).
ScanResult scan_buffer(const uint8_t *data, size_t size, uint64_t smallest = ImageScanner::kPiece);

} // namespace checks
