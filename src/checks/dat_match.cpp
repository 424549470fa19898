#include "checks/dat_match.h"

namespace checks {

void DatSet::add(Dat dat)
{
    // Each DAT gets its own heap block, so when dats_ grows only the owning pointers move and
    // every Ref stays valid.
    dats_.push_back(std::make_unique<Dat>(std::move(dat)));
    const Dat *d = dats_.back().get();
    for (const DatEntry &e : d->entries) {
        by_crc_.emplace(e.crc32, Ref{d, &e});
        by_size_.emplace(e.size, Ref{d, &e});
    }
}

size_t DatSet::entry_count() const
{
    return by_crc_.size();
}

const DatSet::Ref *DatSet::verified(const Digests &d) const
{
    const auto range = by_crc_.equal_range(d.crc32);
    for (auto it = range.first; it != range.second; ++it) {
        const DatEntry &e = *it->second.entry;
        // A hash the entry lacks counts as agreeing, so an entry without any is accepted on size
        // and CRC32 alone. The text comparison is exact and needs lower-case hex in the entry.
        if (e.size == d.size && (e.md5.empty() || e.md5 == to_hex(d.md5)) &&
            (e.sha1.empty() || e.sha1 == to_hex(d.sha1)) &&
            (e.sha256.empty() || e.sha256 == to_hex(d.sha256)))
            return &it->second;
    }
    return nullptr;
}

DatVerdict DatSet::match(const ScanResult &scan) const
{
    DatVerdict v;
    if (dats_.empty())
        return v;
    // The repeated image is what a DAT lists for a small cartridge; one
    // whose ROM itself repeats is listed at its own size, doubled from it.
    const Digests *tried = &scan.real;
    const Ref *found = verified(scan.real);
    for (size_t i = 0; !found && i < scan.doubled.size(); ++i)
        found = verified(*(tried = &scan.doubled[i]));
    if (!found && scan.repeated())
        found = verified(*(tried = &scan.whole));
    if (found) {
        v.kind = DatVerdict::Verified;
        v.dat = found->dat;
        v.entry = found->entry;
        v.image_size = tried->size;
        v.repeated_image = tried->size < scan.whole.size;
        return v;
    }
    v.kind = DatVerdict::NotFound;
    const auto range = by_size_.equal_range(scan.real.size);
    v.same_size = size_t(std::distance(range.first, range.second));
    // A bad read is likely only when the image is all the header says the
    // cartridge holds: a shorter dump is merely incomplete.
    if (v.same_size > 0 && scan.has_footer && scan.checksum == ChecksumState::Mismatch &&
        scan.header.rom_size == scan.real.size) {
        v.kind = DatVerdict::Close;
        if (v.same_size == 1) {
            v.dat = range.first->second.dat;
            v.entry = range.first->second.entry;
        }
    }
    return v;
}

} // namespace checks
