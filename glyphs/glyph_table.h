// The glyph table: one 16 x 16 dot pattern per two-byte character of the text,
// fetched from the DOS/V font service once and read back column by column.
#pragma once

#include <stdint.h>

enum : uint8_t {
    GLYPH_COLUMNS = 16,
    GLYPH_ROWS = 16,
    GLYPH_BYTES = 32,  // 16 pixel rows of two bytes, most significant bit leftmost
    MAX_GLYPHS = 60,
};

typedef uint8_t Glyph[GLYPH_BYTES];
typedef Glyph GlyphTable[MAX_GLYPHS];

// Cuts text into byte pairs (a last single byte pairs with the terminator),
// at most MAX_GLYPHS of them, and has the font service write each pair's
// pattern into its slot.  Returns how many slots were filled.
uint8_t load_glyphs(const char* text, uint8_t width, uint8_t height);

// The dot of glyph index at glyph column (0 to 15, left to right) and pixel
// row (0 to 15, top to bottom): 1 lit, 0 dark.
uint8_t glyph_column_bit(uint8_t index, uint8_t column, uint8_t row);
