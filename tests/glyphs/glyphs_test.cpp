// Cutting the text into two-byte codes and reading the patterns back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "glyphs/glyph_table.h"
#include "tests/support/sign_machine.h"

namespace {

using ravik_test::SignMachine;

TEST(LoadGlyphs, PairsBytesHighByteFirst)
{
    SignMachine m;
    EXPECT_EQ(load_glyphs("", 16, 16), 0);
    EXPECT_TRUE(m.font_requests().empty());

    EXPECT_EQ(load_glyphs("\x82\xA0\x82\xA2", 16, 16), 2);
    EXPECT_EQ(m.font_requests(), (std::vector<std::uint16_t>{0x82A0, 0x82A2}));
}

TEST(LoadGlyphs, AnOddLastBytePairsWithTheTerminator)
{
    SignMachine m;
    EXPECT_EQ(load_glyphs("\x82\xA0"
                          "A",
                          16, 16),
              2);
    EXPECT_EQ(m.font_requests(), (std::vector<std::uint16_t>{0x82A0, 0x4100}));
}

TEST(LoadGlyphs, StopsAtSixtyGlyphs)
{
    SignMachine m;
    std::string text;
    for (int i = 0; i < 62; ++i) {
        text += static_cast<char>(0x88);
        text += static_cast<char>(0x9F + i);
    }
    text.resize(124);
    EXPECT_EQ(load_glyphs(text.c_str(), 16, 16), 60);
    ASSERT_EQ(m.font_requests().size(), 60u);
    EXPECT_EQ(m.font_requests().back(), 0x889F + 59);
}

// The glyph table is static: zero when the program starts, as in a fresh
// process.  A test run after others in the same process puts it back to
// that first, so that a pattern left by an earlier test is not taken for one
// the service wrote.
TEST(LoadGlyphs, AMissingPatternLeavesTheGlyphBlank)
{
    SignMachine m;
    m.font = [](std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t* d) {
        std::memset(d, 0, 32);
        return true;
    };
    ASSERT_EQ(load_glyphs("\x85\x40", 16, 16), 1);
    m.font = [](std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t*) { return false; };
    ASSERT_EQ(load_glyphs("\x85\x40", 16, 16), 1);
    for (std::uint8_t column = 0; column < 16; ++column) {
        for (std::uint8_t row = 0; row < 16; ++row) {
            EXPECT_EQ(glyph_column_bit(0, column, row), 0);
        }
    }
}

TEST(GlyphColumnBit, MostSignificantBitIsTheLeftmostColumn)
{
    SignMachine m;
    m.font = [](std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t* d) {
        std::memset(d, 0, 32);
        d[0] = 0x80;  // row 0: columns 0 and 15
        d[1] = 0x01;
        d[31] = 0x40;  // row 15: column 9
        return true;
    };
    ASSERT_EQ(load_glyphs("\x81\x40", 16, 16), 1);
    for (std::uint8_t row = 0; row < 16; ++row) {
        for (std::uint8_t column = 0; column < 16; ++column) {
            bool lit = (row == 0 && (column == 0 || column == 15)) || (row == 15 && column == 9);
            EXPECT_EQ(glyph_column_bit(0, column, row), lit ? 1 : 0) << int(column) << "," << int(row);
        }
    }
}

}  // namespace
