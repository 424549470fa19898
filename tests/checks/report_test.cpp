/*
 * Fills a Report by hand and looks for expected pieces in its text and JSON forms. The Fixture
 * reads a 128 KB sample as a 512 KB dump, scans it and matches the scan against a DAT that knows
 * the single image, so size, repetition and verdict belong together. The tests render that report
 * as it is, or first replace its verdict, its header or its whole scan. Expected strings are
 * exact, spacing included, so a change to the report's layout has to be made here too.
 */
#include "checks/report.h"
#include "support/dat_writer.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

using namespace checks;

namespace {

// Finds the part anywhere, with case counting, so neither the order of lines nor the section a
// line stands in is checked.
bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Built anew in each test, so a test may change its report freely. The constructor's steps depend
// on each other: the dump needs the ROM, and the verdict needs both the loaded DAT and the
// finished scan.
struct Fixture {
    std::vector<uint8_t> rom = sample_rom::generate(0);
    std::vector<uint8_t> dump;
    DatSet dats;
    Report report;

    Fixture()
    {
        // Four copies of 131072 bytes make the 524288 bytes that the text test expects as the
        // size.
        for (int i = 0; i < 4; ++i)
            dump.insert(dump.end(), rom.begin(), rom.end());
        // Taken over the single ROM and not the dump, so the entry can match only through the
        // repeated image, which is what the expected verdict says.
        const Digests d =
            hash_buffer(std::string_view(reinterpret_cast<const char *>(rom.data()), rom.size()));
        // The quotes in the set's name have to come through writing and parsing; the text report
        // then shows them as they are and the JSON report escapes them.
        Dat dat;
        DatError error;
        parse_dat(write_dat(DatForm::Logiqx, "My \"set\"", "3",
                            {{"Tiny (World)", "Tiny (World).ws", d.size, d.crc32, "", "", ""}}),
                  dat, error);
        dats.add(std::move(dat));
        report.program = "deroruv 1.0";
        report.reader = "WSC_PCB02_FW301";
        report.date = "2026-12-16T03:00:00Z";
        report.file = "/tmp/tiny.ws";
        report.trimmed_file = "/tmp/tiny (128 KB).ws";
        // 512 KB in 2000 ms gives the 256 KB/s the text test looks for.
        report.duration_ms = 2000;
        report.settings = {{"ROM SIZE", "4 Mb"}};
        // The scan has to stand before the next line, since match works on its digests.
        report.scan = scan_buffer(dump.data(), dump.size(), kSmallestRomImage);
        report.verdict = dats.match(report.scan);
        report.dat_folder = "/home/u/.local/share/deroruv/dat";
        report.dat_files = 1;
        report.dat_entries = 1;
    }
};

} // namespace

TEST(Report, TextHoldsEverySection)
{
    // Parts are checked with EXPECT, so one run names all that are missing, each with the text it
    // was sought in.
    Fixture f;
    const std::string text = report_text(f.report);
    for (const char *part :
         {"Program:  deroruv 1.0",
          "Reader:   WSC_PCB02_FW301",
          "Date:     2026-12-16T03:00:00Z",
          "File:     /tmp/tiny.ws",
          "Size:     524288 bytes (512 KB)",
          "Duration: 2.000 s, 256 KB/s",
          "Setting:  ROM SIZE = 4 Mb",
          "Game number: 0x42",
          "ROM size:    0x00 (128 KB)",
          "Save type:   0x02 (SRAM 32 KB)",
          "Start-up:    far jump to F000:0000",
          "Maintenance: 0x00",
          "Flags:       0x04 (horizontal, 16-bit ROM bus, no ROM wait state)",
          "Mapper:      0x00 (2001)",
          ": match",
          "Summed over: the whole image, 524288 bytes: 0x",
          "Summed over: the repeated 128 KB image: 0x",
          "Hashes of the repeated 128 KB image",
          "repeats a 128 KB image 4 times",
          "Cartridge-sized copy: /tmp/tiny (128 KB).ws",
          "Result: verified: \"Tiny (World)\" (Tiny (World).ws) in \"My \"set\"\" "
          "version 3, as the repeated 128 KB image",
          "Folder: /home/u/.local/share/deroruv/dat"})
        EXPECT_TRUE(has(text, part)) << part << "\n" << text;
    // The whole dump and the repeated image each have a CRC32 line under the same label. Both
    // values come from the scan, so this checks that they are printed, not that they are right.
    const std::string whole_crc = crc_hex(f.report.scan.whole.crc32);
    const std::string real_crc = crc_hex(f.report.scan.real.crc32);
    EXPECT_TRUE(has(text, "CRC32:   " + whole_crc));
    EXPECT_TRUE(has(text, "CRC32:   " + real_crc));
}

TEST(Report, JsonCarriesTheSameFindings)
{
    Fixture f;
    const std::string json = report_json(f.report);
    // JSON carries plain numbers where the text has hex or units: start_segment 61440 is 0xF000,
    // and real_size 131072 is 128 KB.
    for (const char *part :
         {"\"kind\": \"rom\"", "\"checksum\": \"match\"", "\"repeated\": true",
          "\"checksum_over\": \"repeated-image\"", "\"checksum_span\": 131072",
          "\"rom_bus_width\": 16", "\"rom_wait_states\": 0", "\"mapper_chip\": \"2001\"",
          "\"rtc\": false", "\"far_jump\": true", "\"start_segment\": 61440", "\"blank\": false",
          "\"real_size\": 131072", "\"result\": \"verified\"", "\"game\": \"Tiny (World)\"",
          "\"dat_name\": \"My \\\"set\\\"\"", "\"settings\": {\"ROM SIZE\": \"4 Mb\"}"})
        EXPECT_TRUE(has(json, part)) << part << "\n" << json;
    // The digest sought here is that of the whole dump, not of the repeated image.
    EXPECT_TRUE(has(json, "\"sha256\": \"" + to_hex(f.report.scan.whole.sha256) + "\""));
}

TEST(Report, DatWithoutVersionShowsNone)
{
    Fixture f;
    const Digests d =
        hash_buffer(std::string_view(reinterpret_cast<const char *>(f.rom.data()), f.rom.size()));
    Dat dat;
    DatError error;
    // The fixture's scan stays as it is; this DAT, in the other form, replaces only the verdict.
    ASSERT_TRUE(
        parse_dat(write_dat(DatForm::Clrmamepro, "Homebrew", "",
                            {{"Tiny (World)", "Tiny (World).ws", d.size, d.crc32, "", "", ""}}),
                  dat, error));
    DatSet dats;
    dats.add(std::move(dat));
    f.report.verdict = dats.match(f.report.scan);
    const std::string text = report_text(f.report);
    // The comma directly after the name shows that nothing was put between the set and the kind of
    // match.
    EXPECT_TRUE(has(text, "in \"Homebrew\", as the repeated 128 KB image")) << text;
    // The header section's own line begins with a capital "Version:", so it does not trip this
    // search.
    EXPECT_FALSE(has(text, "version")) << text;
}

TEST(Report, HeaderBytesOfTheRtcMapperAndUnknownCodes)
{
    Fixture f;
    // Mapper 0x01, vertical, 8-bit bus with a wait state, unknown codes,
    // the colour splash skipped: a footer no sample has.
    uint8_t footer[kFooterSize] = {0x90, 0x00, 0x00, 0x00, 0x00, 0x8F, 0x01, 0x00,
                                   0x07, 0x81, 0x0A, 0x33, 0x09, 0x01, 0x00, 0x00};
    // Only the decoded header is replaced. Sums, digests and verdict are still those of the
    // sample, so just the lines and keys that come from the header are looked at.
    f.report.scan.header = decode_footer(footer);
    const std::string text = report_text(f.report);
    // Maintenance 0x8F sets bit 7 and bits 0-3 together, so both remarks must stand on one line.
    // Version 0x81 is printed whole, with bit 7 explained beside it.
    for (const char *part :
         {"Start-up:    no far jump (0x90)",
          "Maintenance: 0x8F, the colour console skips its boot splash, bits 0-3 set: the "
          "console will not start it",
          "Version:     0x81 (bit 7: internal EEPROM left writable)", "ROM size:    0x0A (unknown)",
          "Save type:   0x33 (unknown)",
          "Flags:       0x09 (vertical, 8-bit ROM bus, 1 ROM wait "
          "state)",
          "Mapper:      0x01 (2003, RTC)"})
        EXPECT_TRUE(has(text, part)) << part << "\n" << text;
    const std::string json = report_json(f.report);
    for (const char *part :
         {"\"rtc\": true", "\"rom_size_known\": false", "\"save_code_known\": false",
          "\"skips_splash\": true", "\"start_refused\": true", "\"eeprom_writable\": true"})
        EXPECT_TRUE(has(json, part)) << part << "\n" << json;
}

TEST(Report, SaveReportHasNoHeaderAndSaysTheRealSize)
{
    Fixture f;
    f.report.rom = false;
    // Four blocks of 8 KB, each a 1 followed by 0x5A. Without the 1s all bytes would be the same
    // and the scan would call the memory blank instead of repeated.
    std::vector<uint8_t> save(0x8000, 0x5A);
    for (size_t i = 0; i < save.size(); i += 0x2000)
        save[i] = 1;
    f.report.scan = scan_buffer(save.data(), save.size(), 0x2000);
    // The copy named by the fixture belongs to the ROM dump; a save report starts without one.
    f.report.trimmed_file.clear();
    const std::string text = report_text(f.report);
    EXPECT_FALSE(has(text, "Header"));
    EXPECT_TRUE(has(text, "the save memory holds 8 KB")) << text;
}

TEST(Report, BlankSaveIsBlank)
{
    Fixture f;
    f.report.rom = false;
    // Equal bytes would also pass as four equal 8 KB blocks, so this shows that blank wins and
    // that no repetition is reported beside it.
    const std::vector<uint8_t> save(0x8000, 0x00);
    f.report.scan = scan_buffer(save.data(), save.size(), kSmallestSaveImage);
    f.report.trimmed_file.clear();
    const std::string text = report_text(f.report);
    EXPECT_TRUE(has(text, "Blank: every byte is 0x00.")) << text;
    EXPECT_FALSE(has(text, "repeats")) << text;
    EXPECT_TRUE(has(report_json(f.report), "\"blank\": true"));
}
