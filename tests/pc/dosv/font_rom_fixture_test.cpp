// The font ROM reader on a ROM small enough to read: one lead byte with
// patterns at three trail places across two bytes of its bitmap, and two
// half-width characters.
#include "pc/dosv/font_rom.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "pc/dosv/font_rom_layout.h"
#include "pc/text/shift_jis.h"

namespace {

using namespace pc::font_rom;
using Cell = std::array<std::uint8_t, CELL_BYTES>;

// Builds a tiny font ROM by hand and reads it back through read_pattern. SmallRom fills three
// parts, the tables, the half-width patterns and the full cells, and rom() makes a reader from
// them. The tests look up codes that are there, codes that are not and pairs of half-width
// characters, then damage one part at a time and expect the constructor to throw. The parts depend
// on each other, so a change to the bitmap needs matching pattern numbers and cells.
constexpr std::uint8_t LEAD = 0x88;
// Trail places 0 (40h), 9 (49h) and 15 (4Fh): patterns 0, 1 and 2.
constexpr std::uint8_t TRAILS[] = {0x40, 0x49, 0x4F};

struct SmallRom {
    std::vector<std::uint8_t> tables;
    std::vector<std::uint8_t> half_width = std::vector<std::uint8_t>(BYTE_VALUES * HALF_WIDTH_BYTES, 0);
    std::vector<std::uint8_t> patterns;

    SmallRom()
    {
        // Two tables of one entry per byte value: the class of a first byte, then the place of a
        // trail byte. Whatever is not set below stays NO_CLASS.
        tables.assign(2 * BYTE_VALUES, NO_CLASS);
        unsigned place = 0;
        for (unsigned byte = 0; byte < BYTE_VALUES; ++byte) {
            if (pc::shift_jis::is_trail_byte(static_cast<std::uint8_t>(byte))) {
                // Places count trail bytes only, so 7Fh takes none: 7Eh is place 62 and 80h is
                // place 63.
                tables[BYTE_VALUES + byte] = static_cast<std::uint8_t>(place++);
            }
        }
        // The class of a lead byte is the index of its record, here the first and only one.
        tables[LEAD] = 0;
        tables['A'] = HALF_WIDTH;
        tables['B'] = HALF_WIDTH;
        std::vector<std::uint8_t> record(LEAD_RECORD_BYTES, 0);
        record[0] = 0x01;              // place 0
        // Place p is bit p % 8 of byte p / 8, lowest bit first: 9 gives bit 1 of byte 1, and 15
        // gives bit 7. Place 15 has one set bit below it in its byte, so its pattern is 1 + 1 = 2.
        record[1] = 0x02 | 0x80;       // places 9 and 15
        record[BITMAP_BYTES + 2] = 1;  // byte 1's first pattern is number 1
        for (unsigned b = 2; b < BITMAP_BYTES; ++b) {
            // The later bytes have no patterns, but their first number still carries the running
            // total, 1 + 2 = 3.
            record[BITMAP_BYTES + 2 * b] = 3;
        }
        tables.insert(tables.end(), record.begin(), record.end());
        for (std::uint8_t n = 0; n < 3; ++n) {
            // Pattern n is filled with n + 1, so even pattern 0 differs from a zeroed cell.
            patterns.insert(patterns.end(), CELL_BYTES, static_cast<std::uint8_t>(n + 1));
        }
        for (std::size_t row = 0; row < HALF_WIDTH_BYTES; ++row) {
            half_width['A' * HALF_WIDTH_BYTES + row] = 0xAA;
            // Each row of B holds its own number, so rows in the wrong order would show.
            half_width['B' * HALF_WIDTH_BYTES + row] = static_cast<std::uint8_t>(row);
        }
    }
    pc::FontRom rom() const { return pc::FontRom(tables, half_width, patterns); }
};

constexpr std::uint8_t UNTOUCHED = 0x5A;

TEST(FontRom, FindsEachPatternByItsTrailsPlaceInTheBitmap)
{
    const SmallRom small;
    const pc::FontRom rom = small.rom();
    for (std::uint8_t n = 0; n < 3; ++n) {
        Cell cell{};
        EXPECT_TRUE(rom.read_pattern(static_cast<std::uint16_t>(LEAD << 8 | TRAILS[n]), 16, 16, cell.data()));
        Cell expected;
        expected.fill(static_cast<std::uint8_t>(n + 1));
        EXPECT_EQ(cell, expected) << int{n};
    }
}

TEST(FontRom, WritesNothingForWhatItLacks)
{
    const SmallRom small;
    const pc::FontRom rom = small.rom();
    const struct {
        std::uint16_t code;
        std::uint8_t width;
        const char* what;
    } cases[] = {
        {0x8841, 16, "a trail place without a pattern"},
        {0x887F, 16, "a byte that cannot trail"},
        {0x8940, 16, "a lead byte without patterns"},
        {0x0041, 16, "a byte that is no character"},
        {0x8840, 8, "another size"},
    };
    for (const auto& c : cases) {
        Cell cell;
        cell.fill(UNTOUCHED);
        EXPECT_FALSE(rom.read_pattern(c.code, c.width, 16, cell.data())) << c.what;
        Cell untouched;
        untouched.fill(UNTOUCHED);
        EXPECT_EQ(cell, untouched) << c.what;
    }
}

TEST(FontRom, PutsTwoHalfWidthPatternsSideBySide)
{
    const SmallRom small;
    const pc::FontRom rom = small.rom();
    Cell pair{};
    ASSERT_TRUE(rom.read_pattern(0x4142, 16, 16, pair.data()));
    Cell alone{};
    // The second byte 00h has no class, yet the read succeeds with the left half.
    ASSERT_TRUE(rom.read_pattern(0x4100, 16, 16, alone.data()));
    for (std::size_t row = 0; row < HALF_WIDTH_BYTES; ++row) {
        EXPECT_EQ(pair[2 * row], 0xAA);
        EXPECT_EQ(pair[2 * row + 1], row);
        EXPECT_EQ(alone[2 * row], 0xAA);
        EXPECT_EQ(alone[2 * row + 1], 0) << "no character on the right: blank";
    }
}

TEST(FontRom, RefusesPartsThatDoNotFitTogether)
{
    SmallRom short_patterns;
    // The bitmap still promises three patterns, but only two cells remain.
    short_patterns.patterns.resize(2 * CELL_BYTES);
    EXPECT_THROW(short_patterns.rom(), std::invalid_argument);
    SmallRom no_record;
    // Class 1 asks for a second record, and the tables hold one.
    no_record.tables[0x89] = 1;
    EXPECT_THROW(no_record.rom(), std::invalid_argument);
    SmallRom torn;
    // The record is now one byte short.
    torn.tables.pop_back();
    EXPECT_THROW(torn.rom(), std::invalid_argument);
}

}  // namespace
