// Looks a checked image up in the loaded DATs.
#pragma once

#include "checks/dat.h"
#include "checks/image_scan.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace checks {

struct DatVerdict {
    enum Kind {
        NoDats,   // nothing to compare with
        Verified, // size, CRC32 and every further hash of an entry match
        NotFound, // no entry of this size and content
        Close,    // entries of this size exist, the content matches none and
                  // disagrees with its own header, whose ROM size it has: a
                  // bad read is likely
    } kind = NoDats;
    const Dat *dat = nullptr;        // Verified: the DAT holding the entry
    const DatEntry *entry = nullptr; // Verified; Close when only one entry has this size
    size_t same_size = 0;            // Close: entries of this size
    bool repeated_image = false;     // Verified on the repeated image, not the whole dump
    uint64_t image_size = 0;         // Verified: the size of the image the entry lists
};

class DatSet {
  public:
    // Takes a parsed DAT; entries stay where they are (pointers stay valid).
    void add(Dat dat);
    size_t dat_count() const { return dats_.size(); }
    size_t entry_count() const;
    const std::vector<std::unique_ptr<Dat>> &dats() const { return dats_; }

    DatVerdict match(const ScanResult &scan) const;

  private:
    struct Ref {
        const Dat *dat;
        const DatEntry *entry;
    };
    const Ref *verified(const Digests &d) const;

    std::vector<std::unique_ptr<Dat>> dats_;
    std::unordered_multimap<uint32_t, Ref> by_crc_;
    std::unordered_multimap<uint64_t, Ref> by_size_;
};

} // namespace checks
