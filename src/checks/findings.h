// What a checked image says about its size: a small image repeated, blank
// data, a dump cut short by a ROM SIZE below the header's, or one larger
// than the ROM.
#pragma once

#include "checks/image_scan.h"

#include <cstdint>

namespace checks {

struct SizeFindings {
    uint64_t dumped = 0;    // bytes checked
    uint64_t real_size = 0; // the repeated image, or `dumped`
    bool repeated = false;
    bool blank = false; // one byte value throughout: no header, no repetition
    uint8_t blank_byte = 0;
    // ROM only (0 / false for a save or blank data):
    uint64_t header_size = 0; // from the header's size code; 0 when unknown
    // The header's ROM is larger than the dump, and the dump's own sum does
    // not show it whole.
    bool incomplete = false;
    bool oversized = false;      // the dump is larger than the header's ROM, not by repetition
    uint64_t suggested_size = 0; // incomplete: the smallest dump size that holds it
    // The repeated image is the cartridge's whole ROM: its checksum matches
    // it, or its header agrees (the header's size, or its smallest code for
    // a smaller image) and its checksum does not contradict it. A file of
    // real_size bytes is then the right image of the cartridge.
    bool trim_agrees = false;
};

// `rom`: the data is a ROM image (header checks apply), else a save memory.
SizeFindings size_findings(const ScanResult &scan, bool rom);

} // namespace checks
