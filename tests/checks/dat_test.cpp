/*
 * Checks parse_dat and load_dat on DAT text in two notations, nested parentheses and XML, which
 * must fill the same Dat structure. Hand-written samples pin down single fields, and 5000
 * generated entries go through write_dat and the parser to be compared with their source. A table
 * of broken texts then requires a refusal with the right line and a short message, and the last
 * test covers errors met when loading from disk.
 */
#include "checks/dat.h"
#include "support/dat_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace checks;

TEST(Dat, ClrmameproFields)
{
    // The quoted names hold parentheses that must not open or close a block, while the version is
    // a bare word. The second game stands on a single line, so the parser cannot rely on line
    // breaks to separate fields.
    const std::string text = "clrmamepro (\n"
                             "\tname \"Bandai - WonderSwan Color\"\n"
                             "\tdescription \"Test set\"\n"
                             "\tversion 20261216-000000\n"
                             ")\n\n"
                             "game (\n"
                             "\tname \"Sample (World) (Homebrew)\"\n"
                             "\tdescription \"Sample\"\n"
                             "\trom ( name \"Sample (World) (Homebrew).wsc\" size 524288 crc "
                             "d0b10e74 md5 B0993C478CA3917656812A9EC789F8B7 sha1 "
                             "dd85319156e5b5a028865d8c0c50006d5b9fd284 )\n"
                             ")\n"
                             "game ( name \"CRC only\" rom ( name \"c.ws\" size 131072 crc "
                             "87C9641A ) )\n";
    Dat dat;
    DatError error;
    ASSERT_TRUE(parse_dat(text, dat, error)) << error.line << ": " << error.message;
    EXPECT_EQ(dat.name, "Bandai - WonderSwan Color");
    EXPECT_EQ(dat.version, "20261216-000000");
    // ASSERT rather than EXPECT, because the checks below index entries 0 and 1 and must not run
    // on a shorter vector.
    ASSERT_EQ(dat.entries.size(), 2u);
    const DatEntry &e = dat.entries[0];
    EXPECT_EQ(e.game, "Sample (World) (Homebrew)");
    EXPECT_EQ(e.rom, "Sample (World) (Homebrew).wsc");
    EXPECT_EQ(e.size, 524288u);
    EXPECT_EQ(e.crc32, 0xD0B10E74u);
    // The sample writes this MD5 in capitals; the parsed hash is expected in lower case.
    EXPECT_EQ(e.md5, "b0993c478ca3917656812a9ec789f8b7");
    EXPECT_EQ(e.sha1, "dd85319156e5b5a028865d8c0c50006d5b9fd284");
    EXPECT_TRUE(e.sha256.empty());
    EXPECT_TRUE(dat.entries[1].md5.empty());
}

TEST(Dat, LogiqxFields)
{
    // The byte order mark before the declaration must be skipped, CDATA must keep its angle
    // brackets as text, and the game tag inside the comment must add no entry. Character
    // references become UTF-8: decimal 233 and hexadecimal E9 both give the bytes C3 A9. The rom's
    // name is in single quotes, its other attributes in double ones.
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
        "<datafile>\n"
        "  <header>\n"
        "    <name>Bandai - WonderSwan &amp; Color</name>\n"
        "    <description><![CDATA[Test <set>]]></description>\n"
        "    <version>2026&#x2D;12</version>\n"
        "  </header>\n"
        "  <!-- a comment <game> -->\n"
        "  <game name=\"Caf&#233; (Japan)\">\n"
        "    <description>x</description>\n"
        "    <rom name='Caf&#xE9; (Japan).ws' size=\"131072\" crc=\"87C9641A\" "
        "sha256=\"b43394422c22e340a42cd03dc676d872de3a5d387e9e67d52cda031de86557c0\"/>\n"
        "  </game>\n"
        "</datafile>\n";
    Dat dat;
    DatError error;
    ASSERT_TRUE(parse_dat(text, dat, error)) << error.line << ": " << error.message;
    EXPECT_EQ(dat.name, "Bandai - WonderSwan & Color");
    EXPECT_EQ(dat.description, "Test <set>");
    EXPECT_EQ(dat.version, "2026-12");
    ASSERT_EQ(dat.entries.size(), 1u);
    EXPECT_EQ(dat.entries[0].game, "Caf\xC3\xA9 (Japan)");
    EXPECT_EQ(dat.entries[0].rom, "Caf\xC3\xA9 (Japan).ws");
    EXPECT_EQ(dat.entries[0].size, 131072u);
    EXPECT_EQ(dat.entries[0].crc32, 0x87C9641Au);
    EXPECT_EQ(dat.entries[0].sha256,
              "b43394422c22e340a42cd03dc676d872de3a5d387e9e67d52cda031de86557c0");
}

class GeneratedDat : public testing::TestWithParam<DatForm> {};

TEST_P(GeneratedDat, ThousandsOfEntriesLoadWhole)
{
    const std::vector<DatEntry> entries = numbered_entries(5000);
    const std::string text = write_dat(GetParam(), "Generated", "1.0", entries);
    Dat dat;
    DatError error;
    ASSERT_TRUE(parse_dat(text, dat, error)) << error.line << ": " << error.message;
    ASSERT_EQ(dat.entries.size(), entries.size());
    // With the counts equal, the first, an inner and the last entry show whether order and values
    // held over the whole text.
    for (size_t i : {size_t(0), size_t(1234), entries.size() - 1}) {
        EXPECT_EQ(dat.entries[i].game, entries[i].game);
        EXPECT_EQ(dat.entries[i].size, entries[i].size);
        EXPECT_EQ(dat.entries[i].crc32, entries[i].crc32);
        EXPECT_EQ(dat.entries[i].sha1, entries[i].sha1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, GeneratedDat,
                         testing::Values(DatForm::Clrmamepro, DatForm::Logiqx));

namespace {

struct Malformed {
    const char *what;
    std::string text;
    int line;
    std::string message; // a part of the message
};

// GoogleTest prints a failing case's parameter through this, so the report shows the short label
// instead of the object's raw bytes.
std::ostream &operator<<(std::ostream &out, const Malformed &m)
{
    return out << m.what;
}

// Leaves every parenthesis open: a depth of 100 opens 101. The table expects the message about
// nesting, so the depth limit has to stop the parser before it reaches the end of the text and
// finds the blocks unclosed.
std::string deep_blocks(int depth)
{
    std::string text = "game (";
    for (int i = 0; i < depth; ++i)
        text += " x (";
    return text;
}

const std::string kGame =
    "game (\n name \"A\"\n rom ( name \"a.ws\" size 131072 crc 87C9641A )\n)\n";
// A "word" of a megabyte, as a broken file may hold.
const std::string kLong(1 << 20, 'A');
const std::string kEllipsis = "\xE2\x80\xA6"; // "…"

class MalformedDat : public testing::TestWithParam<Malformed> {};

} // namespace

TEST_P(MalformedDat, RefusedWithLineAndReason)
{
    const Malformed &m = GetParam();
    Dat dat;
    DatError error;
    EXPECT_FALSE(parse_dat(m.text, dat, error));
    EXPECT_EQ(error.line, m.line) << error.message;
    EXPECT_NE(error.message.find(m.message), std::string::npos) << error.message.substr(0, 200);
    // A console line: short and printable, whatever the file holds.
    EXPECT_LE(error.message.size(), 100u) << error.message.substr(0, 200);
    // The length 3 is needed: the set starts with a NUL, which would otherwise end the literal and
    // leave an empty set that matches nothing.
    EXPECT_EQ(error.message.find_first_of(std::string("\0\x01\x1f", 3)), std::string::npos);
}

// The cases with long input also check how the file's text is quoted: control bytes show as "?",
// and at most 40 bytes are kept before the ellipsis. In "cut before a character", the byte 0x01
// and 38 letters fill 39 bytes; the two-byte character after them would end at 41, so the cut
// falls before it and not through it.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedDat,
    testing::Values(
        Malformed{"unclosed game",
                  kGame + "game (\n name \"B\"\n rom ( name \"b.ws\" size 1 crc "
                          "00000000 )\n",
                  5, "unclosed parenthesis"},
        Malformed{"unclosed rom", "game ( name \"A\"\n rom ( name \"a\" size 1 crc 00000000\n", 2,
                  "unclosed parenthesis"},
        Malformed{"bad crc hex",
                  kGame + "game ( name \"B\"\n rom ( name \"b\" size 1 crc 0000G000 ) )\n", 6,
                  "bad crc"},
        Malformed{"short crc", "game ( rom ( name \"b\" size 1 crc 1234 ) )\n", 1, "bad crc"},
        Malformed{"bad md5", "game ( rom ( size 1 crc 00000000 md5 abc ) )\n", 1, "bad md5"},
        Malformed{"bad sha1",
                  "game ( rom ( size 1 crc 00000000\n sha1 "
                  "zz85319156e5b5a028865d8c0c50006d5b9fd284 ) )\n",
                  1, "bad sha1"},
        Malformed{"missing size", kGame + "game (\n rom ( name \"b\" crc 00000000 )\n)\n", 6,
                  "without size"},
        Malformed{"size not a number", "game ( rom ( size 12k crc 00000000 ) )", 1, "bad size"},
        Malformed{"missing crc", "game ( rom ( size 1 ) )", 1, "without crc"},
        Malformed{"unterminated string", "game (\n name \"A\n)", 2, "unterminated string"},
        Malformed{"stray close", kGame + ")\n", 5, "expected a block name"},
        Malformed{"deep nesting", deep_blocks(100), 1, "nested too deeply"},
        Malformed{"empty", "  \n", 1, "empty file"},
        Malformed{"no roms", "clrmamepro ( name \"x\" )\n", 1, "no rom entries"},
        Malformed{"xml mismatched tag", "<datafile>\n<game name=\"a\">\n</datafile>\n", 3,
                  "closes <game> of line 2"},
        Malformed{"xml unclosed root",
                  "<datafile>\n<game name=\"a\"><rom name=\"a\" size=\"1\" crc=\"00000000\"/>"
                  "</game>\n",
                  1, "<datafile> not closed"},
        Malformed{"xml bad crc",
                  "<datafile>\n<game name=\"a\">\n<rom name=\"a\" size=\"1\" crc=\"xyz\"/>\n"
                  "</game></datafile>",
                  3, "bad crc"},
        Malformed{"xml missing size",
                  "<datafile><game name=\"a\">\n\n<rom name=\"a\" crc=\"00000000\"/></game>"
                  "</datafile>",
                  3, "without size"},
        Malformed{"xml unquoted attribute", "<datafile>\n<game name=a></game></datafile>", 2,
                  "without quotes"},
        Malformed{"xml unknown entity", "<datafile>\n<game name=\"&nbsp;\"></game></datafile>", 2,
                  "unknown entity"},
        Malformed{"xml unclosed comment", "<datafile>\n<!-- no end\n</datafile>", 2,
                  "unclosed comment"},
        Malformed{"xml wrong root", "<html>\n</html>", 1, "not <datafile>"},
        Malformed{"xml unclosed tag", "<datafile>\n<game name=\"a\"", 2, "unclosed tag"},
        Malformed{"NUL bytes", std::string(1 << 20, '\0'), 1,
                  "expected \"(\" after " + std::string(40, '?') + kEllipsis},
        Malformed{"long garbage word", "\x01" + kLong, 1, "expected \"(\" after ?AAA"},
        Malformed{"long crc", "game ( rom ( size 1 crc " + kLong + " ) )", 1, "bad crc \"AAA"},
        Malformed{"long field name", "game (\n" + kLong + " ) )", 2, "field AAA"},
        Malformed{"cut before a character", "\x01" + std::string(38, 'A') + "\xC3\xA9" + kLong, 1,
                  "after ?" + std::string(38, 'A') + kEllipsis},
        Malformed{"xml long root", "<" + kLong + ">", 1, "root element is <AAA"},
        Malformed{"xml long closing tag", "<datafile>\n<a>\n</" + kLong + ">", 3, "</AAA"},
        Malformed{"xml long attribute", "<datafile " + kLong + "=x>", 1, "attribute AAA"}));

TEST(Dat, LoadNamesTheFileAndRefusesAnUnreadableOne)
{
    Dat dat;
    DatError error;
    EXPECT_FALSE(load_dat("/nonexistent/dir/x.dat", dat, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(dat_error_text("/nonexistent/dir/x.dat", error),
              "/nonexistent/dir/x.dat: cannot be read");

    const std::string path = testing::TempDir() + "checks_bad.dat";
    std::ofstream(path) << kGame << "game (\n";
    EXPECT_FALSE(load_dat(path, dat, error));
    EXPECT_EQ(dat_error_text(path, error), path + ", line 5: unclosed parenthesis");
    std::remove(path.c_str());
}
