// The font service against the installed Japanese bitmap fonts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <optional>
#include <string>

#include "pc/dosv/dosv_font.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using Pattern = std::array<std::uint8_t, 32>;
// Asks DosvFont for character patterns and checks them against exact bytes, rough measures of
// shape and iconv's CP932 table. The helpers read and read_half fill the destination with a marker
// first and turn a refusal into nullopt, once they have checked that the marker is intact. For the
// tests that swap or damage font files, serve adds a third outcome, the FontUnreadable exception.
// Those tests build their own DosvFont from altered paths, while the others use the fixture's,
// made from the installed files.
constexpr int CELL_DOTS = 16;
// What the destination holds before a request, to see whether it was written.
constexpr std::uint8_t UNTOUCHED = 0xA5;

// A row is two bytes, left half first, with the leftmost dot in bit 7. Row 3, column 9 is byte 3 *
// 2 + 1 = 7 under mask 0x40.
bool dot(const Pattern& pattern, int row, int column)
{
    return (pattern[static_cast<std::size_t>(row * 2 + column / 8)] & (0x80 >> (column % 8))) != 0;
}

int row_dots(const Pattern& pattern, int row)
{
    int dots = 0;
    for (int column = 0; column < CELL_DOTS; ++column) {
        dots += dot(pattern, row, column) ? 1 : 0;
    }
    return dots;
}

int column_dots(const Pattern& pattern, int column)
{
    int dots = 0;
    for (int row = 0; row < CELL_DOTS; ++row) {
        dots += dot(pattern, row, column) ? 1 : 0;
    }
    return dots;
}

int all_dots(const Pattern& pattern)
{
    int dots = 0;
    for (int row = 0; row < CELL_DOTS; ++row) {
        dots += row_dots(pattern, row);
    }
    return dots;
}

// Reads a pattern; checks that a failed request left the destination alone.
std::optional<Pattern> read(DosvFont& font, std::uint16_t code, std::uint8_t width = 16, std::uint8_t height = 16)
{
    Pattern pattern;
    pattern.fill(UNTOUCHED);
    // Only a false return becomes nullopt. A FontUnreadable passes through to the caller, which
    // serve relies on.
    if (!font.read_pattern(code, width, height, pattern.data())) {
        EXPECT_TRUE(std::all_of(pattern.begin(), pattern.end(), [](std::uint8_t b) { return b == UNTOUCHED; }))
            << "code " << std::hex << code << " failed but wrote";
        return std::nullopt;
    }
    return pattern;
}

// Shinonome's 12-dot gothic, from the same package as the 16-dot one.
std::string find_12_dot_font()
{
    // Built from the folder of the 16-dot font, so the test that uses it needs the 12-dot file
    // installed beside it.
    return (fs::path(find_font_files().jis_x0208).parent_path() / "shnmk12.pcf.gz").string();
}

class DosvFontTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so no test sees fonts that another one
    // has already caused to be read.
    DosvFont font{find_font_files()};
};

TEST_F(DosvFontTest, AKanaIsShinonomesPatternExactly)
{
    // あ (82A0h, JIS 2422h) as shnmk16 draws it.
    const Pattern expected = {0x02, 0x00, 0x02, 0x00, 0x02, 0x60, 0x1F, 0x80, 0x02, 0x00, 0x02,
                              0x40, 0x03, 0xF0, 0x04, 0x48, 0x0C, 0x44, 0x14, 0x82, 0x24, 0x82,
                              0x23, 0x02, 0x25, 0x04, 0x18, 0x18, 0x00, 0x60, 0x00, 0x00};
    EXPECT_EQ(read(font, 0x82A0), expected);
}

// A blank pattern is not a refusal: read would return nullopt for that, which does not compare
// equal to an all-zero Pattern.
TEST_F(DosvFontTest, IdeographicSpaceIsDefinedAndBlank) { EXPECT_EQ(read(font, 0x8140), Pattern{}); }

TEST_F(DosvFontTest, KanjiShapesSitInTheCell)
{
    // 口 (8CFBh): two full rows and two full columns that close a box with
    // nothing inside.
    std::optional<Pattern> mouth = read(font, 0x8CFB);
    ASSERT_TRUE(mouth);
    std::vector<int> full_rows;
    std::vector<int> full_columns;
    for (int i = 0; i < CELL_DOTS; ++i) {
        // Ten of the 16 dots count as full, since the strokes of the box need not reach the edges
        // of the cell.
        if (row_dots(*mouth, i) >= 10) {
            full_rows.push_back(i);
        }
        if (column_dots(*mouth, i) >= 10) {
            full_columns.push_back(i);
        }
    }
    // These stop the test if they fail, because both entries of each list are indexed below.
    ASSERT_EQ(full_rows.size(), 2u);
    ASSERT_EQ(full_columns.size(), 2u);
    // Sides at least 8 apart make sure that the loops below have an inside to look at; two
    // adjacent full rows would leave them nothing to check.
    EXPECT_GE(full_rows[1] - full_rows[0], 8);
    EXPECT_GE(full_columns[1] - full_columns[0], 8);
    for (int row = full_rows[0] + 1; row < full_rows[1]; ++row) {
        for (int column = full_columns[0] + 1; column < full_columns[1]; ++column) {
            EXPECT_FALSE(dot(*mouth, row, column)) << row << "," << column;
        }
    }

    // 一 (88EAh): one long bar near the middle holds nearly all the dots.
    std::optional<Pattern> one = read(font, 0x88EA);
    ASSERT_TRUE(one);
    int bar_row = 0;
    for (int row = 0; row < CELL_DOTS; ++row) {
        // The strict comparison keeps the uppermost row when several have equally many dots.
        if (row_dots(*one, row) > row_dots(*one, bar_row)) {
            bar_row = row;
        }
    }
    EXPECT_GE(row_dots(*one, bar_row), 12);
    EXPECT_GE(bar_row, 4);
    EXPECT_LE(bar_row, 11);
    // Nearly nothing may lie outside the bar: two stray dots at most in the 15 other rows.
    EXPECT_LE(all_dots(*one) - row_dots(*one, bar_row), 2);
}

TEST_F(DosvFontTest, ExtensionsComeThroughUnicode)
{
    struct Case {
        std::uint16_t code;
        const char* what;
    };
    const Case cases[] = {
        {0x8740, "circled digit one, NEC row 13"},
        {0x8754, "Roman numeral one, NEC row 13"},
        {0xFA40, "small Roman numeral one, IBM"},
        {0xFA4A, "Roman numeral one, IBM"},
        {0xFA5C, "kanji U+7E8A, IBM"},
        {0xFB40, "kanji U+6D96, IBM, only in Unifont"},
        {0xED40, "kanji U+7E8A, NEC-selected IBM"},
        {0xEEEC, "last NEC-selected IBM character"},
        {0xFC4B, "last IBM character"},
    };
    for (const Case& c : cases) {
        std::optional<Pattern> pattern = read(font, c.code);
        ASSERT_TRUE(pattern) << c.what;
        // Exact bytes are not compared here; eight dots are enough to tell a drawn glyph from a
        // blank one.
        EXPECT_GE(all_dots(*pattern), 8) << c.what;
    }
    // One character in two places has one pattern.
    EXPECT_EQ(read(font, 0xED40), read(font, 0xFA5C));
    EXPECT_EQ(read(font, 0x8754), read(font, 0xFA4A));
}

TEST_F(DosvFontTest, RequestsWithoutAPatternWriteNothing)
{
    struct Case {
        std::uint16_t code;
        std::uint8_t width;
        std::uint8_t height;
        const char* what;
    };
    // Most rows are refused for their code, the last three for their size alone: 0x82A0 and 0x8740
    // do have patterns at 16 by 16. Likewise 0x4141 is refused only because of its width of 8,
    // since at 16 by 16 it gives two half-width cells.
    const Case cases[] = {
        {0x8540, 16, 16, "JIS row 9, empty"},
        {0x81AD, 16, 16, "gap after the symbols of row 2"},
        {0x81B7, 16, 16, "gap after the symbols of row 2"},
        {0x879E, 16, 16, "hole in NEC row 13"},
        {0xEAA5, 16, 16, "after the last JIS X 0208 kanji"},
        {0xEEED, 16, 16, "hole at the end of the NEC-selected IBM rows"},
        {0xF040, 16, 16, "first user-defined code"},
        {0xF9FC, 16, 16, "last user-defined code"},
        {0x1F41, 16, 16, "control character first"},
        {0x7F41, 16, 16, "DEL first"},
        {0xA041, 16, 16, "A0h first, neither katakana nor lead byte"},
        {0xFD41, 16, 16, "FDh first"},
        {0x4141, 8, 16, "half-width request for two letters"},
        {0x8100, 16, 16, "lead byte without a trail byte"},
        {0x817F, 16, 16, "DEL cannot trail"},
        {0x81FD, 16, 16, "trail byte beyond FCh"},
        {0xA0A0, 16, 16, "no lead byte"},
        {0x82A0, 24, 24, "24-dot request"},
        {0x82A0, 8, 16, "half-width request"},
        {0x8740, 24, 24, "24-dot request for an extension"},
    };
    for (const Case& c : cases) {
        // The read helper also checks that each refused request left the destination as it was.
        EXPECT_FALSE(read(font, c.code, c.width, c.height)) << c.what;
    }
}

// Every double-byte code of CP932 that iconv knows, outside the user-defined
// area, has a pattern, and no other code has one.
TEST_F(DosvFontTest, EveryDefinedCharacterHasAPattern)
{
    iconv_t to_utf32 = iconv_open("UTF-32LE", "CP932");
    ASSERT_NE(to_utf32, reinterpret_cast<iconv_t>(-1));
    int defined = 0;
    std::string missing;
    std::string unexpected;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        // These bytes do not lead a double-byte character. 0xA1 to 0xDF are single-byte katakana,
        // and codes that start with them are served as two half-width cells, so counting them here
        // would make them unexpected.
        if (lead >= 0xA0 && lead <= 0xDF) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char* in = bytes;
            std::size_t in_left = sizeof bytes;
            char utf32[8];
            char* out = utf32;
            std::size_t out_left = sizeof utf32;
            // Puts the converter back in its initial state, so that a code it rejected cannot
            // affect the next one.
            iconv(to_utf32, nullptr, nullptr, nullptr, nullptr);
            // Known means that the conversion succeeded with nothing replaced and wrote exactly
            // one character: 4 of the 8 bytes are left. The buffer has room for two, so a code
            // that became two characters would leave 0 and not count.
            const bool known = iconv(to_utf32, &in, &in_left, &out, &out_left) == 0 && out_left == 4;
            // Taken out whatever iconv says of them: a user-defined code that gets a pattern lands
            // in the unexpected list.
            const bool user_defined = lead >= 0xF0 && lead <= 0xF9;
            const std::uint16_t code = static_cast<std::uint16_t>(lead << 8 | trail);
            std::array<std::uint8_t, 32> pattern{};
            const bool served = font.read_pattern(code, 16, 16, pattern.data());
            char name[8];
            std::snprintf(name, sizeof name, " %04X", code);
            if (known && !user_defined) {
                ++defined;
                if (!served) {
                    // Codes are collected rather than asserted one by one, so a failure shows the
                    // whole list in one message.
                    missing += name;
                }
            } else if (served) {
                unexpected += name;
            }
        }
    }
    iconv_close(to_utf32);
    // Without the count, an iconv that knew no codes and a font that served none would leave both
    // lists empty and pass.
    EXPECT_EQ(defined, 7724);
    EXPECT_EQ(missing, "");
    EXPECT_EQ(unexpected, "");
}

using HalfPattern = std::array<std::uint8_t, 16>;

// Follows the same contract as read, for one 8-dot cell of 16 bytes, one byte a row.
std::optional<HalfPattern> read_half(DosvFont& font, std::uint8_t byte)
{
    HalfPattern pattern;
    pattern.fill(UNTOUCHED);
    if (!font.read_half_width_pattern(byte, pattern.data())) {
        EXPECT_TRUE(std::all_of(pattern.begin(), pattern.end(), [](std::uint8_t b) { return b == UNTOUCHED; }))
            << "byte " << std::hex << int{byte} << " failed but wrote";
        return std::nullopt;
    }
    return pattern;
}

// Leaves out the control codes, 0x7F, 0x80, 0xA0 and everything from 0xE0 up. The tests below take
// this as the exact set of bytes with a half-width pattern.
bool is_single_byte_character(unsigned byte)
{
    return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
}

TEST_F(DosvFontTest, HalfWidthPatternsAreShinonomesExactly)
{
    struct Case {
        std::uint8_t byte;
        HalfPattern expected;
    };
    const Case cases[] = {
        {0x41, {0x00, 0x10, 0x10, 0x28, 0x28, 0x28, 0x44, 0x44, 0x44, 0x7C, 0x82, 0x82, 0x82, 0x82, 0x00, 0x00}},  // A
        {0x67, {0x00, 0x00, 0x00, 0x00, 0x00, 0x3B, 0x44, 0x44, 0x44, 0x38, 0x40, 0x78, 0x84, 0x82, 0x82, 0x7C}},  // g
        {0x20, {}},  // space
        // JIS X 0201 has the yen sign and the overline where ASCII has the
        // backslash and the tilde, as a Japanese PC shows them.
        {0x5C, {0x82, 0x82, 0x44, 0x44, 0x44, 0x28, 0x28, 0xFE, 0x10, 0xFE, 0x10, 0x10, 0x10, 0x10, 0x00, 0x00}},
        {0x7E, {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {0xB6, {0x00, 0x10, 0x10, 0x10, 0xFE, 0x12, 0x12, 0x12, 0x12, 0x22, 0x22, 0x22, 0x42, 0x8C, 0x00, 0x00}},  // ｶ
        {0xDF, {0x00, 0x60, 0x90, 0x90, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},  // ﾟ
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_half(font, c.byte), c.expected) << std::hex << int{c.byte};
    }
    // The counter is wider than a byte because a std::uint8_t would wrap from 0xFF to 0 and the
    // loop would never end.
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        EXPECT_EQ(read_half(font, static_cast<std::uint8_t>(byte)).has_value(), is_single_byte_character(byte))
            << std::hex << byte;
    }
}

// Every code whose high byte is a single-byte character is two half-width
// cells: the high byte's on the left, the low byte's on the right or blank.
TEST_F(DosvFontTest, SingleByteHighBytesComposeTwoHalves)
{
    for (unsigned high = 0x20; high <= 0xDF; ++high) {
        if (!is_single_byte_character(high)) {
            continue;
        }
        // Dereferenced unchecked, which holds only while every single-byte character has a
        // pattern, as HalfWidthPatternsAreShinonomesExactly demands.
        const HalfPattern left = *read_half(font, static_cast<std::uint8_t>(high));
        for (unsigned low = 0; low <= 0xFF; ++low) {
            const std::uint16_t code = static_cast<std::uint16_t>(high << 8 | low);
            std::optional<Pattern> pattern = read(font, code);
            ASSERT_TRUE(pattern) << std::hex << code;
            // A low byte that is no character gives a blank right cell and not a refusal: 0x4100
            // is A followed by nothing.
            const HalfPattern right =
                is_single_byte_character(low) ? *read_half(font, static_cast<std::uint8_t>(low)) : HalfPattern{};
            for (std::size_t row = 0; row < right.size(); ++row) {
                // The halves interleave by row: for 0x4142 the even bytes hold A and the odd bytes
                // hold B.
                ASSERT_EQ((*pattern)[2 * row], left[row]) << std::hex << code << " row " << row;
                ASSERT_EQ((*pattern)[2 * row + 1], right[row]) << std::hex << code << " row " << row;
            }
        }
    }
}

// What a request gives when the font it needs is as installed, absent or
// of the wrong kind.
enum class Served { pattern, nothing, broken };

// Maps a request to one of three outcomes. When the font turns out unreadable, the message must
// name both the file and its package; broken_file and package are not looked at otherwise, so
// callers may pass them for requests that succeed.
Served serve(DosvFont& font, std::uint16_t code, const std::string& broken_file, const char* package)
{
    try {
        return read(font, code) ? Served::pattern : Served::nothing;
    } catch (const FontUnreadable& broken) {
        const std::string message = broken.what();
        EXPECT_NE(message.find(broken_file), std::string::npos) << message;
        EXPECT_NE(message.find(package), std::string::npos) << message;
        return Served::broken;
    }
}

// A font is read only when a request needs it; one that cannot be read is
// reported with its path and its package.
TEST(DosvFontFiles, EachFontIsReadOnlyForItsOwnCharacters)
{
    const FontFiles installed = find_font_files();
    const std::string absent = "/nonexistent/font";
    constexpr Served OK = Served::pattern;
    constexpr Served BAD = Served::broken;
    struct Case {
        FontFiles files;
        Served jis_x0208;    // あ, from Shinonome
        Served nec;          // ①, from efont
        Served ibm_unifont;  // FB40h, which efont lacks and Unifont has
        Served half_width;   // "AB", from Shinonome's half-width font
    };
    // The paths stand in the order kanji, efont, Unifont, half-width. The second and third rows
    // differ only in Unifont, and only FB40h changes with it. In the fifth row Unifont is right,
    // yet FB40h still fails, because efont is asked first and has the wrong charset.
    const Case cases[] = {
        {{installed.jis_x0208, absent, absent, absent}, OK, BAD, BAD, BAD},
        {{absent, installed.unicode, absent, absent}, BAD, OK, BAD, BAD},
        {{absent, installed.unicode, installed.unifont_jp, absent}, BAD, OK, OK, BAD},
        {{absent, absent, absent, installed.jis_x0201}, BAD, BAD, BAD, OK},
        // Each face is checked for the charset its role needs.
        {{installed.unicode, installed.jis_x0208, installed.unifont_jp, installed.jis_x0208}, BAD, BAD, BAD, BAD},
        {{installed.jis_x0201, installed.unicode, installed.unifont_jp, installed.jis_x0201}, BAD, OK, OK, OK},
    };
    for (const Case& c : cases) {
        // Building the object with absent paths must not throw. The same object then serves all
        // four requests, so a failure over one font must not spoil the requests that need another.
        DosvFont font(c.files);
        SCOPED_TRACE(c.files.jis_x0208 + " " + c.files.unicode + " " + c.files.unifont_jp + " " + c.files.jis_x0201);
        EXPECT_EQ(serve(font, 0x82A0, c.files.jis_x0208, "xfonts-shinonome"), c.jis_x0208);
        EXPECT_EQ(serve(font, 0x8740, c.files.unicode, "xfonts-efont-unicode"), c.nec);
        // FB40h is looked for in efont before Unifont, so with efont unreadable the error has to
        // name efont's file and package even where Unifont is unreadable too.
        const bool efont_broken = c.nec == BAD;
        EXPECT_EQ(serve(font, 0xFB40, efont_broken ? c.files.unicode : c.files.unifont_jp,
                        efont_broken ? "xfonts-efont-unicode" : "unifont"),
                  c.ibm_unifont);
        EXPECT_EQ(serve(font, 0x4142, c.files.jis_x0201, "xfonts-shinonome"), c.half_width);
    }
}

// Files that are there but damaged: each is named, with its package, at the
// first request that needs it.
TEST(DosvFontFiles, ADamagedFileIsReportedWithItsPackage)
{
    const FontFiles installed = find_font_files();
    const ravik_test::TempFolder folder("fonts");
    // Returns the path of the file it writes, so that the table below can create each file in the
    // row that uses it.
    const auto write = [&folder](const std::string& name, const std::string& bytes) {
        ravik_test::write_file(folder / name, bytes);
        return (folder / name).string();
    };
    const std::string jis_bytes = ravik_test::read_file(installed.jis_x0208);
    struct Case {
        const char* name;
        std::string path;
        bool bitmap;  // a PCF file, else Unifont's hex
    };
    // A gzip file ends in 8 bytes, a checksum and the length, so cutting them leaves the
    // compressed data whole and still has to be refused. The flipped file keeps its length, with
    // only the byte at offset 200 replaced. The narrow glyph has 32 hex digits, 16 rows of one
    // byte, where a 16-dot glyph needs 64.
    const Case cases[] = {
        {"empty", write("empty.pcf.gz", ""), true},
        {"not a font", write("text.pcf.gz", "STARTFONT 2.1\n"), true},
        {"gzip cut short", write("cut.pcf.gz", jis_bytes.substr(0, jis_bytes.size() / 2)), true},
        // All the font is there, but not the check of it at the end.
        {"gzip without its trailer", write("trailer.pcf.gz", jis_bytes.substr(0, jis_bytes.size() - 8)), true},
        {"gzip with a damaged byte", write("flipped.pcf.gz", jis_bytes.substr(0, 200) + '\xFF' + jis_bytes.substr(201)),
         true},
        {"no 16-dot strike", write("small.pcf.gz", ravik_test::read_file(find_12_dot_font())), true},
        {"empty hex", write("empty.hex", ""), false},
        {"hex with only 8-dot glyphs", write("narrow.hex", "0041:0000000018242442427E424242420000\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the installed paths and replaces one, so a broken outcome can only come from
        // the damaged file.
        FontFiles files = installed;
        (c.bitmap ? files.jis_x0208 : files.unifont_jp) = c.path;
        DosvFont font(files);
        // Each code is one that needs the replaced file: 0x82A0 comes from the kanji font, and
        // 0xFB40 gets past the intact efont, which lacks it, to Unifont.
        EXPECT_EQ(serve(font, c.bitmap ? 0x82A0 : 0xFB40, c.path, c.bitmap ? "xfonts-shinonome" : "unifont"),
                  Served::broken);
    }
}

}  // namespace
}  // namespace pc
