// Writes DAT files for tests, in either form, from a list of entries.
#pragma once

#include "checks/dat.h"
#include "checks/hashes.h"

#include <string>
#include <vector>

// Builds the text of a DAT in memory, either as clrmamepro's parenthesised blocks or as Logiqx
// XML, and leaves saving it to the caller. Each entry becomes a game of its own with a single ROM,
// in list order, even when two entries share a game name. The made-up entries serve as input for
// the writer when a test needs many.
enum class DatForm { Clrmamepro, Logiqx };

inline std::string write_dat(DatForm form, const std::string &name, const std::string &version,
                             const std::vector<checks::DatEntry> &entries)
{
    std::string out;
    // An empty hash is left out along with its key. Each pair brings its own leading space, so
    // sha1 "ab" gives ` sha1 ab` in one form and ` sha1="ab"` in the other.
    auto hashes = [](const checks::DatEntry &e, const char *sep, const char *quote) {
        std::string text;
        const std::pair<const char *, std::string> fields[] = {
            {"md5", e.md5}, {"sha1", e.sha1}, {"sha256", e.sha256}};
        for (const auto &[key, value] : fields)
            if (!value.empty())
                text += std::string(" ") + key + sep + quote + value + quote;
        return text;
    };
    if (form == DatForm::Clrmamepro) {
        out += "clrmamepro (\n\tname \"" + name + "\"\n\tversion \"" + version + "\"\n)\n";
        // The size is in decimal, and the CRC is written even when it is zero.
        for (const checks::DatEntry &e : entries)
            out += "\ngame (\n\tname \"" + e.game + "\"\n\trom ( name \"" + e.rom + "\" size " +
                   std::to_string(e.size) + " crc " + checks::crc_hex(e.crc32) +
                   hashes(e, " ", "") + " )\n)\n";
    } else {
        out += "<?xml version=\"1.0\"?>\n<datafile>\n\t<header>\n\t\t<name>" + name +
               "</name>\n\t\t<version>" + version + "</version>\n\t</header>\n";
        for (const checks::DatEntry &e : entries)
            out += "\t<game name=\"" + e.game + "\">\n\t\t<rom name=\"" + e.rom + "\" size=\"" +
                   std::to_string(e.size) + "\" crc=\"" + checks::crc_hex(e.crc32) + "\"" +
                   hashes(e, "=", "\"") + "/>\n\t</game>\n";
        out += "</datafile>\n";
    }
    return out;
}

// `count` made-up entries with every hash field filled.
inline std::vector<checks::DatEntry> numbered_entries(size_t count)
{
    std::vector<checks::DatEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // Hashes the index's decimal text, not data of the stated size, so results repeat between
        // runs.
        const checks::Digests d = checks::hash_buffer(n);
        // Sizes double from 0x20000 (i = 0) to 0x1000000 (i = 7), then start over at i = 8.
        entries.push_back({"Game " + n + " (World)", "Game " + n + " (World).ws",
                           0x20000u << (i % 8), d.crc32, checks::to_hex(d.md5),
                           checks::to_hex(d.sha1), checks::to_hex(d.sha256)});
    }
    return entries;
}
