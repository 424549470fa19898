// The two DAT forms' parsers behind parse_dat (see dat.h).
#pragma once

#include "checks/dat.h"

namespace checks {

bool parse_clrmamepro(std::string_view text, Dat &dat, DatError &error);
bool parse_logiqx(std::string_view text, Dat &dat, DatError &error);

// Shared by both: checks and stores one rom's fields given as text.
// `has_size`/`has_crc` say whether the DAT gave them at all.
struct RomFields {
    std::string name, size, crc, md5, sha1, sha256;
    bool has_size = false, has_crc = false;
};
bool add_rom(const std::string &game, const RomFields &fields, int line, Dat &dat, DatError &error);

// A piece of the file as a refusal quotes it: at most kExcerptBytes (whole
// UTF-8 characters), "…" when cut, control bytes shown as "?". A broken file
// may hold a "word" of megabytes, which no console line should carry.
inline constexpr size_t kExcerptBytes = 40;
std::string excerpt(std::string_view text);

} // namespace checks
