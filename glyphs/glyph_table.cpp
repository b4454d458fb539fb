#include "glyphs/glyph_table.h"

#include "machine/services.h"

enum : uint8_t { GLYPH_ROW_BYTES = 2 };

static GlyphTable glyph_table;

uint8_t load_glyphs(const char* text, uint8_t width, uint8_t height)
{
    const uint8_t* bytes = (const uint8_t*)text;
    uint32_t length = 0;
    while (bytes[length] != 0) {
        ++length;
    }

    uint32_t pairs = length / 2 + length % 2;
    uint8_t count = (uint8_t)(pairs > MAX_GLYPHS ? (uint32_t)MAX_GLYPHS : pairs);

    // For an odd length the last pair's second byte is the terminator.
    for (uint8_t i = 0; i < count; ++i) {
        uint16_t code = (uint16_t)(bytes[2 * i] << 8 | bytes[2 * i + 1]);
        read_font_pattern(code, width, height, glyph_table[i]);
    }
    return count;
}

uint8_t glyph_column_bit(uint8_t index, uint8_t column, uint8_t row)
{
    uint8_t byte = glyph_table[index][GLYPH_ROW_BYTES * row + column / 8];
    return (uint8_t)((byte >> (7 - column % 8)) & 1);
}
