#include "checks/report.h"

#include "checks/size_text.h"

#include <cstdio>
#include <sstream>

namespace checks {

namespace {

std::string hex2(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFF);
    return text;
}

std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value & 0xFFFF);
    return text;
}

const char *checksum_word(ChecksumState s)
{
    switch (s) {
    case ChecksumState::Match:
        return "match";
    case ChecksumState::Mismatch:
        return "mismatch";
    case ChecksumState::NotSet:
        break;
    }
    return "not set";
}

const char *save_word(SaveType k)
{
    switch (k) {
    case kSaveSram:
        return "SRAM";
    case kSaveEeprom:
        return "EEPROM";
    case kSaveNone:
        break;
    }
    return "none";
}

const char *verdict_word(DatVerdict::Kind k)
{
    switch (k) {
    case DatVerdict::Verified:
        return "verified";
    case DatVerdict::NotFound:
        return "not found";
    case DatVerdict::Close:
        return "close";
    case DatVerdict::NoDats:
        break;
    }
    return "no DAT";
}

std::string rate_text(uint64_t bytes, uint64_t ms)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f s, %.0f KB/s", double(ms) / 1000.0,
                  ms ? double(bytes) / 1024.0 / (double(ms) / 1000.0) : 0.0);
    return text;
}

void hash_lines(std::ostream &out, const Digests &d)
{
    out << "  CRC32:   " << crc_hex(d.crc32) << "\n"
        << "  MD5:     " << to_hex(d.md5) << "\n"
        << "  SHA-1:   " << to_hex(d.sha1) << "\n"
        << "  SHA-256: " << to_hex(d.sha256) << "\n";
}

std::string verdict_text(const Report &r)
{
    const DatVerdict &v = r.verdict;
    switch (v.kind) {
    case DatVerdict::Verified:
        return "verified: \"" + v.entry->game + "\" (" + v.entry->rom + ") in \"" + v.dat->name +
               "\" version " + (v.dat->version.empty() ? "-" : v.dat->version) +
               (v.repeated_image ? ", as the repeated " + size_text(r.scan.real_size) + " image"
                                 : std::string());
    case DatVerdict::NotFound:
        return "not in any DAT";
    case DatVerdict::Close:
        return "close to " +
               (v.entry ? "\"" + v.entry->game + "\"" : std::to_string(v.same_size) + " entries") +
               ": same size, different content, header checksum wrong; re-dump after cleaning "
               "the contacts";
    case DatVerdict::NoDats:
        break;
    }
    return "no DAT loaded";
}

// ---- JSON ----

std::string json_string(const std::string &text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string json_digests(const Digests &d)
{
    return "{\"size\": " + std::to_string(d.size) +
           ", \"crc32\": " + json_string(crc_hex(d.crc32)) +
           ", \"md5\": " + json_string(to_hex(d.md5)) +
           ", \"sha1\": " + json_string(to_hex(d.sha1)) +
           ", \"sha256\": " + json_string(to_hex(d.sha256)) + "}";
}

} // namespace

std::string report_text(const Report &r)
{
    const ScanResult &s = r.scan;
    const SizeFindings f = size_findings(s, r.rom);
    std::ostringstream out;
    out << (r.rom ? "ROM" : "Save") << " check report\n";
    out << "Program:  " << r.program << "\n";
    if (!r.reader.empty())
        out << "Reader:   " << r.reader << "\n";
    out << "Date:     " << r.date << "\n";
    out << "File:     " << r.file << "\n";
    out << "Size:     " << s.whole.size << " bytes (" << size_text(s.whole.size) << ")\n";
    if (r.duration_ms)
        out << "Duration: " << rate_text(s.whole.size, r.duration_ms) << "\n";
    for (const ReportSetting &setting : r.settings)
        out << "Setting:  " << setting.name << " = " << setting.value << "\n";

    if (r.rom && s.has_footer) {
        const RomHeader &h = s.header;
        out << "\nHeader\n";
        out << "  Publisher:   " << hex2(h.publisher) << "\n";
        out << "  Colour:      " << (h.colour ? "yes" : "no") << " (" << hex2(h.colour_raw)
            << ")\n";
        out << "  Game number: " << hex2(h.game_number) << "\n";
        out << "  Version:     " << hex2(h.version) << "\n";
        out << "  ROM size:    " << hex2(h.rom_size_code) << " ("
            << (h.rom_size ? size_text(h.rom_size) : "unknown") << ")\n";
        out << "  Save type:   " << hex2(h.save_code) << " (" << save_word(h.save_type);
        if (h.save_size)
            out << " " << size_text(h.save_size);
        out << ")\n";
        out << "  Flags:       " << hex2(h.flags) << " ("
            << (h.vertical ? "vertical" : "horizontal") << ")\n";
        out << "  Mapper:      " << hex2(h.mapper) << "\n";
        out << "  Checksum:    stored " << hex4(h.stored_checksum) << ", computed "
            << hex4(s.computed_checksum) << ": " << checksum_word(s.checksum) << "\n";
    }

    out << "\nHashes\n";
    hash_lines(out, s.whole);
    if (f.repeated) {
        out << "Hashes of the repeated " << size_text(f.real_size) << " image\n";
        hash_lines(out, s.real);
    }

    out << "\nSize\n";
    if (f.repeated)
        out << "  The data repeats a " << size_text(f.real_size) << " image "
            << f.dumped / f.real_size << " times: the " << (r.rom ? "cartridge" : "save memory")
            << " holds " << size_text(f.real_size) << ".\n";
    if (f.incomplete)
        out << "  Incomplete: the header gives " << size_text(f.header_size) << "; dump "
            << size_text(f.suggested_size) << " or more.\n";
    if (f.oversized)
        out << "  The dump is larger than the " << size_text(f.header_size)
            << " the header gives.\n";
    if (!r.trimmed_file.empty())
        out << "  Cartridge-sized copy: " << r.trimmed_file << "\n";
    if (!f.repeated && !f.incomplete && !f.oversized)
        out << "  No repetition" << (f.header_size ? "; matches the header" : "") << ".\n";

    out << "\nDAT\n";
    out << "  Result: " << verdict_text(r) << "\n";
    out << "  Loaded: " << r.dat_files << " DAT files, " << r.dat_entries << " entries\n";
    if (!r.dat_folder.empty())
        out << "  Folder: " << r.dat_folder << "\n";
    return out.str();
}

std::string report_json(const Report &r)
{
    const ScanResult &s = r.scan;
    const SizeFindings f = size_findings(s, r.rom);
    std::ostringstream out;
    out << "{\n";
    out << "  \"kind\": " << json_string(r.rom ? "rom" : "save") << ",\n";
    out << "  \"program\": " << json_string(r.program) << ",\n";
    out << "  \"reader\": " << json_string(r.reader) << ",\n";
    out << "  \"date\": " << json_string(r.date) << ",\n";
    out << "  \"file\": " << json_string(r.file) << ",\n";
    out << "  \"duration_ms\": " << r.duration_ms << ",\n";
    out << "  \"settings\": {";
    for (size_t i = 0; i < r.settings.size(); ++i)
        out << (i ? ", " : "") << json_string(r.settings[i].name) << ": "
            << json_string(r.settings[i].value);
    out << "},\n";
    if (r.rom && s.has_footer) {
        const RomHeader &h = s.header;
        out << "  \"header\": {\"publisher\": " << unsigned(h.publisher)
            << ", \"colour\": " << (h.colour ? "true" : "false")
            << ", \"game_number\": " << unsigned(h.game_number)
            << ", \"version\": " << unsigned(h.version)
            << ", \"rom_size_code\": " << unsigned(h.rom_size_code)
            << ", \"rom_size\": " << h.rom_size << ", \"save_code\": " << unsigned(h.save_code)
            << ", \"save_size\": " << h.save_size << ", \"flags\": " << unsigned(h.flags)
            << ", \"vertical\": " << (h.vertical ? "true" : "false")
            << ", \"mapper\": " << unsigned(h.mapper)
            << ", \"stored_checksum\": " << h.stored_checksum
            << ", \"computed_checksum\": " << s.computed_checksum
            << ", \"checksum\": " << json_string(checksum_word(s.checksum)) << "},\n";
    }
    out << "  \"hashes\": " << json_digests(s.whole) << ",\n";
    out << "  \"size\": {\"repeated\": " << (f.repeated ? "true" : "false")
        << ", \"real_size\": " << f.real_size << ", \"header_size\": " << f.header_size
        << ", \"incomplete\": " << (f.incomplete ? "true" : "false")
        << ", \"oversized\": " << (f.oversized ? "true" : "false")
        << ", \"trimmed_file\": " << json_string(r.trimmed_file)
        << ", \"real_hashes\": " << json_digests(s.real) << "},\n";
    out << "  \"dat\": {\"result\": " << json_string(verdict_word(r.verdict.kind));
    if (r.verdict.entry)
        out << ", \"game\": " << json_string(r.verdict.entry->game)
            << ", \"rom\": " << json_string(r.verdict.entry->rom);
    if (r.verdict.dat)
        out << ", \"dat_name\": " << json_string(r.verdict.dat->name)
            << ", \"dat_version\": " << json_string(r.verdict.dat->version);
    out << ", \"files\": " << r.dat_files << ", \"entries\": " << r.dat_entries
        << ", \"folder\": " << json_string(r.dat_folder) << "}\n";
    out << "}\n";
    return out.str();
}

} // namespace checks
