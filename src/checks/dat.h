// DAT files: lists of known-good images (No-Intro style), in either of the
// two common forms, found by their first character:
//   clrmamepro text:  clrmamepro ( name "…" version … )
//                     game ( name "…" rom ( name "…" size N crc XXXXXXXX
//                                            md5 … sha1 … sha256 … ) )
//   Logiqx XML:       <datafile><header><name>…</name><version>…</version>
//                     </header><game name="…"><rom name="…" size="N"
//                     crc="…" md5="…" sha1="…" sha256="…"/></game></datafile>
// Every rom needs a size and a CRC32; the other hashes are optional. A file
// that breaks these rules is refused whole, with the line of the fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace checks {

struct DatEntry {
    std::string game; // the game's name
    std::string rom;  // the rom's file name
    uint64_t size = 0;
    uint32_t crc32 = 0;
    // Lower-case hex; empty when the DAT does not give it.
    std::string md5, sha1, sha256;
};

struct Dat {
    std::string file; // where it was loaded from (empty for a buffer)
    std::string name, description, version;
    std::vector<DatEntry> entries;
};

struct DatError {
    int line = 0;
    std::string message; // English, short: "unclosed parenthesis"
};

// Parses a DAT held in memory. On failure `dat` is left partly filled and
// must not be used.
bool parse_dat(std::string_view text, Dat &dat, DatError &error);

// A No-Intro WonderSwan DAT is about 55 KB; far larger files are refused
// unread, for reading one whole would take the program's memory.
inline constexpr uint64_t kMaxDatBytes = uint64_t(64) << 20;

// Reads and parses a regular file of at most kMaxDatBytes. Anything else
// (missing, unreadable, a FIFO or device, too large) is an error at line 0.
// `path` is a std::filesystem::path so that Windows opens it by its UTF-16
// name.
bool load_dat(const std::filesystem::path &path, Dat &dat, DatError &error);

// "PATH, line N: message" ("PATH: message" for line 0).
std::string dat_error_text(const std::string &path, const DatError &error);

} // namespace checks
