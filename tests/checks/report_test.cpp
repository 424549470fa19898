#include "checks/report.h"
#include "support/dat_writer.h"
#include "virtual-reader/sample_rom.h"

#include <gtest/gtest.h>

using namespace checks;

namespace {

bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

struct Fixture {
    std::vector<uint8_t> rom = sample_rom::generate(0);
    std::vector<uint8_t> dump;
    DatSet dats;
    Report report;

    Fixture()
    {
        for (int i = 0; i < 4; ++i)
            dump.insert(dump.end(), rom.begin(), rom.end());
        const Digests d =
            hash_buffer(std::string_view(reinterpret_cast<const char *>(rom.data()), rom.size()));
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
        report.duration_ms = 2000;
        report.settings = {{"ROM SIZE", "4 Mb"}};
        report.scan = scan_buffer(dump.data(), dump.size(), 0x20000);
        report.verdict = dats.match(report.scan);
        report.dat_folder = "/home/u/.local/share/deroruv/dat";
        report.dat_files = 1;
        report.dat_entries = 1;
    }
};

} // namespace

TEST(Report, TextHoldsEverySection)
{
    Fixture f;
    const std::string text = report_text(f.report);
    for (const char *part :
         {"Program:  deroruv 1.0", "Reader:   WSC_PCB02_FW301", "Date:     2026-12-16T03:00:00Z",
          "File:     /tmp/tiny.ws", "Size:     524288 bytes (512 KB)",
          "Duration: 2.000 s, 256 KB/s", "Setting:  ROM SIZE = 4 Mb", "Game number: 0x42",
          "ROM size:    0x00 (128 KB)", "Save type:   0x02 (SRAM 32 KB)",
          "Flags:       0x04 (horizontal)", ": match", "Hashes of the repeated 128 KB image",
          "repeats a 128 KB image 4 times", "Cartridge-sized copy: /tmp/tiny (128 KB).ws",
          "Result: verified: \"Tiny (World)\" (Tiny (World).ws) in \"My \"set\"\" "
          "version 3, as the repeated 128 KB image",
          "Folder: /home/u/.local/share/deroruv/dat"})
        EXPECT_TRUE(has(text, part)) << part << "\n" << text;
    const std::string whole_crc = crc_hex(f.report.scan.whole.crc32);
    const std::string real_crc = crc_hex(f.report.scan.real.crc32);
    EXPECT_TRUE(has(text, "CRC32:   " + whole_crc));
    EXPECT_TRUE(has(text, "CRC32:   " + real_crc));
}

TEST(Report, JsonCarriesTheSameFindings)
{
    Fixture f;
    const std::string json = report_json(f.report);
    for (const char *part :
         {"\"kind\": \"rom\"", "\"checksum\": \"match\"", "\"repeated\": true",
          "\"real_size\": 131072", "\"result\": \"verified\"", "\"game\": \"Tiny (World)\"",
          "\"dat_name\": \"My \\\"set\\\"\"", "\"settings\": {\"ROM SIZE\": \"4 Mb\"}"})
        EXPECT_TRUE(has(json, part)) << part << "\n" << json;
    EXPECT_TRUE(has(json, "\"sha256\": \"" + to_hex(f.report.scan.whole.sha256) + "\""));
}

TEST(Report, SaveReportHasNoHeaderAndSaysTheRealSize)
{
    Fixture f;
    f.report.rom = false;
    std::vector<uint8_t> save(0x8000, 0x5A);
    for (size_t i = 0; i < save.size(); i += 0x2000)
        save[i] = 1;
    f.report.scan = scan_buffer(save.data(), save.size(), 0x2000);
    f.report.trimmed_file.clear();
    const std::string text = report_text(f.report);
    EXPECT_FALSE(has(text, "Header"));
    EXPECT_TRUE(has(text, "the save memory holds 8 KB")) << text;
}
