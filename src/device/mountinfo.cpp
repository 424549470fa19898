#include "device/mountinfo.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_octal(char c)
{
    return c >= '0' && c <= '7';
}

} // namespace

std::string decode_octal_escapes(const std::string &field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1]) &&
            is_octal(field[i + 2]) && is_octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string decode_hex_escapes(const std::string &name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            hex_value(name[i + 2]) >= 0 && hex_value(name[i + 3]) >= 0) {
            out += static_cast<char>(hex_value(name[i + 2]) * 16 + hex_value(name[i + 3]));
            i += 3;
        } else {
            out += name[i];
        }
    }
    return out;
}

// A line reads: id parent major:minor root mount-point options
// [optional fields...] - fstype source super-options
std::vector<MountEntry> parse_mountinfo(const std::string &text)
{
    std::vector<MountEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        const auto dash = std::find(w.begin(), w.end(), "-");
        if (w.size() < 6 || dash == w.end() || dash - w.begin() < 6 || w.end() - dash < 3)
            continue;
        MountEntry m;
        if (std::sscanf(w[0].c_str(), "%d", &m.id) != 1 ||
            std::sscanf(w[2].c_str(), "%u:%u", &m.major, &m.minor) != 2)
            continue;
        m.root = decode_octal_escapes(w[3]);
        m.mount_point = decode_octal_escapes(w[4]);
        m.fstype = decode_octal_escapes(dash[1]);
        m.source = decode_octal_escapes(dash[2]);
        entries.push_back(std::move(m));
    }
    return entries;
}
