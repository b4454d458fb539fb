// Unifont's hex lines: only 16-dot-wide glyphs serve the font service.
#include <gtest/gtest.h>

#include "pc/dosv/unifont_hex.h"

namespace pc {
namespace {

// Parses a short text of hex lines, good and bad, and asks for glyphs by code point. A bad line
// must be skipped without losing the lines after it, so the last good glyph stands behind all of
// them.
TEST(UnifontHex, KeepsWideGlyphsAndSkipsTheRest)
{
    const std::string wide_4e00 = "00000000000000000000000000000000000000000000000000007FFE00000000";
    const std::string wide_3042 = "0100010001F87F00010001003FC0454045208920891091089108A1088200FC00";
    const std::string text = "3042:" + wide_3042 + "\r\n" + "0041:0000000018242442427E424242420000\n" +  // 8 dots wide
                             "zz12:" + wide_4e00 + "\n" +                  // no code point
                             "4E01:" + wide_4e00.substr(0, 62) + "Z1\n" +  // not hex
                             "\n" + "4E00:" + wide_4e00;                   // last line without a newline
    const UnifontHex font = UnifontHex::from_text(text);

    std::optional<CellPattern> one = font.cell(U'\u4E00');
    ASSERT_TRUE(one);
    CellPattern expected_one;
    // Each row is two bytes, so bytes 26 and 27 are row 13, the single stroke 7FFEh.
    expected_one.bytes[26] = 0x7F;
    expected_one.bytes[27] = 0xFE;
    EXPECT_EQ(one->bytes, expected_one.bytes);

    std::optional<CellPattern> a = font.cell(U'\u3042');
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bytes[0], 0x01);
    EXPECT_EQ(a->bytes[31], 0x00);
    EXPECT_EQ(a->bytes[30], 0xFC);

    // In turn: too narrow, bad hex, never listed, and a code point above FFFFh.
    for (char32_t absent : {U'A', U'\u4E01', U'\u3041', U'\U0001F600'}) {
        EXPECT_FALSE(font.cell(absent)) << static_cast<unsigned>(absent);
    }
}

}  // namespace
}  // namespace pc
