// Everything a dump is checked for, gathered in one pass as the data arrives:
// the four digests, the footer (header and checksum) and whether the image is
// a smaller image repeated (a small cartridge read at a larger ROM SIZE, or a
// save memory smaller than the size chosen).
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

struct ScanResult {
    Digests whole; // of every byte fed

    // Length of the smallest power-of-two image that the data repeats (at
    // least `smallest` of finish()); whole.size when it does not repeat.
    uint64_t real_size = 0;
    bool repeated() const { return real_size < whole.size; }
    Digests real; // of the first real_size bytes (== whole when not repeated)

    bool has_footer = false; // at least kFooterSize bytes were fed
    RomHeader header;
    // Checksum over the image the header describes: the last
    // min(real_size, header.rom_size) bytes when that is a whole number of
    // pieces, else the whole data.
    uint64_t checksum_span = 0;
    uint16_t computed_checksum = 0;
    ChecksumState checksum = ChecksumState::NotSet;
};

class ImageScanner {
  public:
    static constexpr uint64_t kPiece = 0x2000;

    void add(const uint8_t *data, size_t size);
    // `smallest`: repetition is not looked for below this length (a ROM is
    // never smaller than 128 KB, a save memory than 8 KB).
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
    StreamHasher hasher_;
    std::vector<Piece> pieces_;     // the last one may be partial
    std::vector<Digests> prefixes_; // digests at kPiece, 2 kPiece, 4 kPiece, ...
    std::array<uint8_t, kFooterSize> tail_{};
};

// The whole check of an image held in memory (a file the user picked).
ScanResult scan_buffer(const uint8_t *data, size_t size, uint64_t smallest = ImageScanner::kPiece);

} // namespace checks
