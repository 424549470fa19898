/*
 * Loads a DAT file into memory, picks a parser by the first character that is not white space, and
 * checks every rom before it becomes an entry. Control runs from load_dat through parse_dat to one
 * of the two parsers; both hand their raw rom fields back to add_rom here, so both forms obey the
 * same rules. The first fault ends the work: it is written to the DatError and false passes up
 * through the callers. Entries stored before the fault stay in the Dat.
 */
#include "checks/dat.h"

#include "checks/dat_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

namespace checks {

namespace {

constexpr size_t kReadPiece = 0x10000;

bool is_hex(const std::string &text, size_t digits)
{
    if (text.size() != digits)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string lower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool check_hash(const std::string &value, size_t digits, const char *what, int line,
                DatError &error)
{
    // An empty value passes because these hashes are optional, so md5 "" counts the same as no md5
    // at all.
    if (value.empty() || is_hex(value, digits))
        return true;
    error = {line, std::string("bad ") + what + " \"" + excerpt(value) + "\""};
    return false;
}

} // namespace

std::string excerpt(std::string_view text)
{
    size_t end = std::min(text.size(), kExcerptBytes);
    // A byte of the form 10xxxxxx at the cut means that the cut falls inside a UTF-8 character;
    // `end` then moves back to its lead byte, so the whole character is dropped.
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end; // not inside a character
    std::string out(text.substr(0, end));
    for (char &c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return end < text.size() ? out + "\xE2\x80\xA6" : out; // "…" in UTF-8
}

bool add_rom(const std::string &game, const RomFields &f, int line, Dat &dat, DatError &error)
{
    if (!f.has_size) {
        error = {line, "rom without size"};
        return false;
    }
    if (!f.has_crc) {
        error = {line, "rom without crc"};
        return false;
    }
    DatEntry e;
    e.game = game;
    e.rom = f.name;
    // At most twelve digits (999999999999) keep std::stoull from overflowing and throwing; the
    // digits-only test shuts out signs and spaces, which it would accept.
    if (f.size.empty() || f.size.size() > 12 ||
        f.size.find_first_not_of("0123456789") != std::string::npos) {
        error = {line, "bad size \"" + excerpt(f.size) + "\""};
        return false;
    }
    e.size = std::stoull(f.size);
    // Checked before std::stoul, which would take a sign or "0x" and stop quietly at the first
    // other character. Eight hex digits are at most FFFFFFFF and fit uint32_t.
    if (!is_hex(f.crc, 8)) {
        error = {line, "bad crc \"" + excerpt(f.crc) + "\""};
        return false;
    }
    e.crc32 = uint32_t(std::stoul(f.crc, nullptr, 16));
    if (!check_hash(f.md5, 32, "md5", line, error) ||
        !check_hash(f.sha1, 40, "sha1", line, error) ||
        !check_hash(f.sha256, 64, "sha256", line, error))
        return false;
    e.md5 = lower(f.md5);
    e.sha1 = lower(f.sha1);
    e.sha256 = lower(f.sha256);
    dat.entries.push_back(std::move(e));
    return true;
}

bool parse_dat(std::string_view text, Dat &dat, DatError &error)
{
    // A byte order mark may start either form.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        error = {1, "empty file"};
        return false;
    }
    // `first` only chooses the parser. The text goes on with its leading blank lines, so that the
    // parser's line numbers match the file.
    const bool ok =
        text[first] == '<' ? parse_logiqx(text, dat, error) : parse_clrmamepro(text, dat, error);
    if (ok && dat.entries.empty()) {
        error = {1, "no rom entries"};
        return false;
    }
    return ok;
}

bool load_dat(const std::filesystem::path &path, Dat &dat, DatError &error)
{
    const auto refuse = [&error](const std::string &why) {
        error = {0, why};
        return false;
    };
    const std::string too_large = "larger than " + std::to_string(kMaxDatBytes >> 20) + " MB";
    // Only a regular file (a link to one is followed) has an end: a FIFO
    // would block the reading for ever, a device such as /dev/zero fill
    // the memory. Nothing else is opened.
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(path, failed);
    if (failed || !std::filesystem::exists(status))
        return refuse("cannot be read");
    if (!std::filesystem::is_regular_file(status))
        return refuse("not a regular file");
    const uintmax_t size = std::filesystem::file_size(path, failed);
    if (failed)
        return refuse("cannot be read");
    if (size > kMaxDatBytes)
        return refuse(too_large);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refuse("cannot be read");
    // Up to one byte past the limit, for a file that grows meanwhile.
    std::string text;
    std::vector<char> piece(kReadPiece);
    // The last read comes up short and sets eofbit and failbit, which ends the loop; gcount()
    // still tells how many bytes of it to keep.
    while (in && text.size() <= kMaxDatBytes) {
        in.read(piece.data(), std::streamsize(piece.size()));
        text.append(piece.data(), size_t(in.gcount()));
    }
    // Only badbit means a real read error here, since failbit is also set by the normal end of the
    // file.
    if (in.bad())
        return refuse("cannot be read");
    if (text.size() > kMaxDatBytes)
        return refuse(too_large);
    // Cleared only once the whole file is in memory: a refusal above leaves the caller's Dat as it
    // was, and a reused one does not keep old entries.
    dat = Dat{};
    dat.file = path.u8string();
    return parse_dat(text, dat, error); // an empty file is refused there
}

std::string dat_error_text(const std::string &path, const DatError &error)
{
    if (error.line == 0)
        return path + ": " + error.message;
    return path + ", line " + std::to_string(error.line) + ": " + error.message;
}

} // namespace checks
