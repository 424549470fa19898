/*
 * Loads a list of known images and checks each entry before keeping it. load_dat() reads the file
 * whole and hands it to parse_dat(), which picks one of two parsers by the first character that is
 * not white space. Both parsers pass their raw text fields back to add_rom(), where sizes and
 * hashes are validated and converted. The first fault stops the run with a line number and a
 * message.
 */
#include "dat.h"

#include "dat_text.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace checks {

namespace {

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
    // An empty value means the hash was not given, which is allowed.
    if (value.empty() || is_hex(value, digits))
        return true;
    error = {line, std::string("bad ") + what + " \"" + value + "\""};
    return false;
}

} // namespace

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
    // At most 12 digits, so up to 999999999999: stoull below can neither overflow nor meet a sign.
    if (f.size.empty() || f.size.size() > 12 ||
        f.size.find_first_not_of("0123456789") != std::string::npos) {
        error = {line, "bad size \"" + f.size + "\""};
        return false;
    }
    e.size = std::stoull(f.size);
    if (!is_hex(f.crc, 8)) {
        error = {line, "bad crc \"" + f.crc + "\""};
        return false;
    }
    // Eight hex digits reach at most FFFFFFFF, which fits unsigned long even where it has 32 bits.
    e.crc32 = uint32_t(std::stoul(f.crc, nullptr, 16));
    if (!check_hash(f.md5, 32, "md5", line, error) ||
        !check_hash(f.sha1, 40, "sha1", line, error) ||
        !check_hash(f.sha256, 64, "sha256", line, error))
        return false;
    e.md5 = lower(f.md5);
    e.sha1 = lower(f.sha1);
    e.sha256 = lower(f.sha256);
    // Reached only after all checks pass, so a refused rom leaves no entry.
    dat.entries.push_back(std::move(e));
    return true;
}

bool parse_dat(std::string_view text, Dat &dat, DatError &error)
{
    // A byte order mark may start either form.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // Only looks ahead: text keeps its leading blank lines, so the parsers' line numbers match the
    // file.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        error = {1, "empty file"};
        return false;
    }
    const bool ok =
        text[first] == '<' ? parse_logiqx(text, dat, error) : parse_clrmamepro(text, dat, error);
    if (ok && dat.entries.empty()) {
        error = {1, "no rom entries"};
        return false;
    }
    return ok;
}

bool load_dat(const std::string &path, Dat &dat, DatError &error)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (!in) {
        error = {0, "cannot be read"};
        return false;
    }
    content << in.rdbuf(); // an empty file sets failbit; parse_dat refuses it
    // The parsers append to entries, so old content must go first.
    dat = Dat{};
    dat.file = path;
    const std::string text = content.str();
    return parse_dat(text, dat, error);
}

std::string dat_error_text(const std::string &path, const DatError &error)
{
    if (error.line == 0)
        return path + ": " + error.message;
    return path + ", line " + std::to_string(error.line) + ": " + error.message;
}

} // namespace checks
