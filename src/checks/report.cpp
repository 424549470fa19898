/*
 * Renders one filled-in Report as readable text or as JSON and returns the string; nothing is
 * written to disk here. Both renderers derive the size findings afresh from the scan, so the scan
 * must be finished before either is called. The small helpers turn one header field, sum or
 * verdict into words, and a few of them serve both formats, so a changed word there changes both
 * outputs. The text drops sections and lines that do not apply, while the JSON mostly keeps its
 * keys and writes empty, zero or false values.
 */
#include "checks/report.h"

#include "checks/size_text.h"

#include <cstdio>
#include <sstream>

namespace checks {

namespace {

// The mask keeps one byte, so the result is always four characters, such as "0x0A", and fits the
// buffer with its NUL.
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

// The word goes into both the text and the JSON report. NotSet leaves the switch for the final
// return, which also answers for a value outside the enum.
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

// Fixed words for the JSON keys "checksum_over" and "over"; the text report uses span_text
// instead.
const char *span_word(ChecksumSpan s)
{
    switch (s) {
    case ChecksumSpan::Repeated:
        return "repeated-image";
    case ChecksumSpan::Header:
        return "header-size";
    case ChecksumSpan::Image:
        break;
    }
    return "image";
}

// What a sum was taken over, in words: "the whole image, 524288 bytes".
std::string span_text(const ChecksumSum &c)
{
    switch (c.span) {
    case ChecksumSpan::Repeated:
        return "the repeated " + size_text(c.bytes) + " image";
    case ChecksumSpan::Header:
        return "the last " + size_text(c.bytes) + ", the ROM size its header gives";
    case ChecksumSpan::Image:
        break;
    }
    return "the whole image, " + std::to_string(c.bytes) + " bytes";
}

// An unknown code is told apart from a known one that means no save memory: the first gives
// "unknown", the second has size 0 and gives just "none".
std::string save_text(const RomHeader &h)
{
    if (!h.save_code_known)
        return "unknown";
    return h.save_size ? std::string(save_word(h.save_type)) + " " + size_text(h.save_size)
                       : save_word(h.save_type);
}

// Gives for instance "horizontal, 16-bit ROM bus, no ROM wait state". Any nonzero wait state count
// reads as one.
std::string flags_text(const RomHeader &h)
{
    return std::string(h.vertical ? "vertical" : "horizontal") + ", " +
           std::to_string(h.rom_bus_width) + "-bit ROM bus, " +
           (h.rom_wait_states ? "1 ROM wait state" : "no ROM wait state");
}

std::string mapper_text(const RomHeader &h)
{
    // Without a mapper_code there is no chip name to read, so this test must come before the
    // dereference below. The row for code 0x01 gives "2003, RTC".
    if (!h.mapper_code)
        return "unknown";
    return std::string(h.mapper_code->chip) + (h.mapper_code->rtc ? ", RTC" : "");
}

std::string start_text(const RomHeader &h)
{
    char text[48];
    // The target address is shown only for a far jump, as segment:offset in hex; otherwise the
    // opcode byte found in its place is shown.
    if (h.far_jump)
        std::snprintf(text, sizeof text, "far jump to %04X:%04X", unsigned(h.start_segment),
                      unsigned(h.start_offset));
    else
        std::snprintf(text, sizeof text, "no far jump (0x%02X)", unsigned(h.jump_opcode));
    return text;
}

std::string maintenance_text(const RomHeader &h)
{
    // The two notes are independent: with both flags set, both follow the hex value, the splash
    // note first.
    std::string text = hex2(h.maintenance);
    if (h.skips_splash)
        text += ", the colour console skips its boot splash";
    if (h.start_refused)
        text += ", bits 0-3 set: the console will not start it";
    return text;
}

// The short result word for the JSON; verdict_text builds the full sentence for the text report
// from the same kind.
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

// KB here is 1024 bytes: 524288 bytes in 2000 ms is 512 KB over 2 s, giving "2.000 s, 256 KB/s". A
// time of 0 ms gives a rate of 0 instead of a division by zero.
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
        // A Verified verdict must carry both entry and dat, since they are dereferenced without a
        // test. The version and the repeated-image note are added only when there is something to
        // say.
        return "verified: \"" + v.entry->game + "\" (" + v.entry->rom + ") in \"" + v.dat->name +
               "\"" + (v.dat->version.empty() ? std::string() : " version " + v.dat->version) +
               (v.repeated_image ? ", as the repeated " + size_text(v.image_size) + " image"
                                 : std::string());
    case DatVerdict::NotFound:
        return "not in any DAT";
    case DatVerdict::Close:
        // Here entry may be null: a single candidate is named, otherwise the number of entries of
        // the same size is given, as in "close to 3 entries".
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
    // Reading each byte as unsigned keeps UTF-8 bytes of 0x80 and up from turning negative and
    // being taken for control characters. They pass through unchanged, so the text must already be
    // UTF-8 for the JSON to be valid.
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
    // The size is a number and the hashes are strings. The CRC32 is in upper case and the other
    // three in lower case, just as in the text report.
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
    // With r.rom false the header-based findings stay 0 or false, so the header lines in the Size
    // section below cannot appear for a save.
    const SizeFindings f = size_findings(s, r.rom);
    std::ostringstream out;
    out << (r.rom ? "ROM" : "Save") << " check report\n";
    out << "Program:  " << r.program << "\n";
    if (!r.reader.empty())
        out << "Reader:   " << r.reader << "\n";
    out << "Date:     " << r.date << "\n";
    out << "File:     " << r.file << "\n";
    out << "Size:     " << s.whole.size << " bytes (" << size_text(s.whole.size) << ")\n";
    // A duration of 0 means no timing to show, so the line is left out; the JSON still writes the
    // 0.
    if (r.duration_ms)
        out << "Duration: " << rate_text(s.whole.size, r.duration_ms) << "\n";
    for (const ReportSetting &setting : r.settings)
        out << "Setting:  " << setting.name << " = " << setting.value << "\n";

    // For a save the last bytes are not a header, and an image shorter than the footer has none to
    // decode, so both skip this section.
    if (r.rom && s.has_footer) {
        const RomHeader &h = s.header;
        out << "\nHeader\n";
        out << "  Start-up:    " << start_text(h) << "\n";
        out << "  Maintenance: " << maintenance_text(h) << "\n";
        out << "  Publisher:   " << hex2(h.publisher) << "\n";
        out << "  Colour:      " << (h.colour ? "yes" : "no") << " (" << hex2(h.colour_raw)
            << ")\n";
        out << "  Game number: " << hex2(h.game_number) << "\n";
        out << "  Version:     " << hex2(h.version)
            << (h.eeprom_writable ? " (bit 7: internal EEPROM left writable)" : "") << "\n";
        out << "  ROM size:    " << hex2(h.rom_size_code) << " ("
            << (h.rom_size ? size_text(h.rom_size) : "unknown") << ")\n";
        out << "  Save type:   " << hex2(h.save_code) << " (" << save_text(h) << ")\n";
        out << "  Flags:       " << hex2(h.flags) << " (" << flags_text(h) << ")\n";
        out << "  Mapper:      " << hex2(h.mapper) << " (" << mapper_text(h) << ")\n";
        // The computed value is the sum the scan chose for its verdict. The lines after it list
        // each sum that was tried, so a match over only part of the dump can be recognised.
        out << "  Checksum:    stored " << hex4(h.stored_checksum) << ", computed "
            << hex4(s.computed_checksum) << ": " << checksum_word(s.checksum) << "\n";
        for (const ChecksumSum &c : s.sums)
            out << "  Summed over: " << span_text(c) << ": " << hex4(c.sum) << "\n";
    }

    out << "\nHashes\n";
    hash_lines(out, s.whole);
    // Without repetition s.real equals s.whole, and this block would print the same hashes twice.
    if (f.repeated) {
        out << "Hashes of the repeated " << size_text(f.real_size) << " image\n";
        hash_lines(out, s.real);
    }

    out << "\nSize\n";
    if (f.blank)
        out << "  Blank: every byte is " << hex2(f.blank_byte) << ".\n";
    // The scan finds repetition by halving, so the division is exact: 0x80000 bytes repeating a
    // 0x10000 image gives 8 times. A repeated image is never of size 0.
    if (f.repeated)
        out << "  The data repeats a " << size_text(f.real_size) << " image "
            << f.dumped / f.real_size << " times: the " << (r.rom ? "cartridge" : "save memory")
            << " holds " << size_text(f.real_size) << ".\n";
    // The suggested size comes from doubling 0x80000 until the header's ROM fits: 0x300000 leads
    // to 0x400000, because sizes between the powers of two are not offered by the doubling.
    if (f.incomplete)
        out << "  Incomplete: the header gives " << size_text(f.header_size) << "; dump "
            << size_text(f.suggested_size) << " or more.\n";
    // Never printed together with the repetition line, as size_findings sets oversized only for
    // data that does not repeat.
    if (f.oversized)
        out << "  The dump is larger than the " << size_text(f.header_size)
            << " the header gives.\n";
    if (!r.trimmed_file.empty())
        out << "  Cartridge-sized copy: " << r.trimmed_file << "\n";
    // The fallback when none of the four findings holds, so the Size section always has a line.
    // The header is mentioned only when a size was read from it, which is never the case for a
    // save.
    if (!f.blank && !f.repeated && !f.incomplete && !f.oversized)
        out << "  No repetition" << (f.header_size ? "; matches the header" : "") << ".\n";

    out << "\nDAT\n";
    out << "  Result: " << verdict_text(r) << "\n";
    out << "  Loaded: " << r.dat_files << " DAT files, " << r.dat_entries << " entries\n";
    if (!r.dat_folder.empty())
        out << "  Folder: " << r.dat_folder << "\n";
    return out.str();
}

// Builds the object by hand, so the commas follow from the order of the members: each optional
// part brings its own comma, and "files" closes the "dat" object whatever came before it. Free
// text must go through json_string.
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
    // Each setting becomes a member keyed by its name, so names need to be distinct for a parser
    // to see every value.
    for (size_t i = 0; i < r.settings.size(); ++i)
        out << (i ? ", " : "") << json_string(r.settings[i].name) << ": "
            << json_string(r.settings[i].value);
    out << "},\n";
    // Same condition as in the text report. The whole "header" key is absent otherwise, so a
    // consumer has to test for it.
    if (r.rom && s.has_footer) {
        const RomHeader &h = s.header;
        // The unsigned casts matter: a uint8_t put into a stream is written as a character, not as
        // a number.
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
            << ", \"checksum\": " << json_string(checksum_word(s.checksum))
            << ", \"checksum_over\": " << json_string(span_word(s.checksum_over))
            << ", \"checksum_span\": " << s.checksum_span << ", \"sums\": [";
        // The order is the scan's: the whole image first, then the repeated image and the header's
        // size when they were summed.
        for (size_t i = 0; i < s.sums.size(); ++i)
            out << (i ? ", " : "") << "{\"over\": " << json_string(span_word(s.sums[i].span))
                << ", \"bytes\": " << s.sums[i].bytes << ", \"sum\": " << s.sums[i].sum << "}";
        // Sizes of 0 are ambiguous on their own, so the "_known" flags tell an unknown code from a
        // real value. An unknown mapper gives an empty chip name and false for "rtc".
        out << "], \"far_jump\": " << (h.far_jump ? "true" : "false")
            << ", \"start_segment\": " << h.start_segment
            << ", \"start_offset\": " << h.start_offset
            << ", \"maintenance\": " << unsigned(h.maintenance)
            << ", \"skips_splash\": " << (h.skips_splash ? "true" : "false")
            << ", \"start_refused\": " << (h.start_refused ? "true" : "false")
            << ", \"eeprom_writable\": " << (h.eeprom_writable ? "true" : "false")
            << ", \"rom_size_known\": " << (h.rom_size ? "true" : "false")
            << ", \"save_code_known\": " << (h.save_code_known ? "true" : "false")
            << ", \"rom_bus_width\": " << h.rom_bus_width
            << ", \"rom_wait_states\": " << h.rom_wait_states
            << ", \"mapper_chip\": " << json_string(h.mapper_code ? h.mapper_code->chip : "")
            << ", \"rtc\": " << (h.mapper_code && h.mapper_code->rtc ? "true" : "false") << "},\n";
    }
    out << "  \"hashes\": " << json_digests(s.whole) << ",\n";
    // "real_hashes" is always written and equals "hashes" when nothing repeats. The suggested
    // size, the blank byte and trim_agrees are not part of this object.
    out << "  \"size\": {\"repeated\": " << (f.repeated ? "true" : "false")
        << ", \"blank\": " << (f.blank ? "true" : "false") << ", \"real_size\": " << f.real_size
        << ", \"header_size\": " << f.header_size
        << ", \"incomplete\": " << (f.incomplete ? "true" : "false")
        << ", \"oversized\": " << (f.oversized ? "true" : "false")
        << ", \"trimmed_file\": " << json_string(r.trimmed_file)
        << ", \"real_hashes\": " << json_digests(s.real) << "},\n";
    out << "  \"dat\": {\"result\": " << json_string(verdict_word(r.verdict.kind));
    // entry and dat are tested separately, since a verdict may lack either; their keys are then
    // left out rather than written as null.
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
