#include "panel/led_panel.h"

#include "app/column_delay.h"
#include "glyphs/glyph_table.h"
#include "ibm/vga_registers.h"
#include "machine/services.h"
#include "machine/vga.h"

// Each LED is a cell of 8 x 8 pixels: one byte in each of 8 consecutive
// scanlines of a plane (80 bytes a scanline in mode 12h).
enum : uint16_t {
    SCANLINE_BYTES = 80,
    CELL_SCANLINES = 8,
    ROW_BYTES = SCANLINE_BYTES * CELL_SCANLINES,    // 640: one LED row
    PANEL_ORIGIN = 160 * SCANLINE_BYTES,            // 3200h: scanline 160
    PANEL_SCANLINES = PANEL_ROWS * CELL_SCANLINES,  // 128
};

enum : uint8_t {
    DOT_PLANE = 0,
    LIT_PLANE = 1,
    LIT_PLANE_ONLY = 1 << LIT_PLANE,  // Map Mask 02h
    // Enable Set/Reset: the enabled planes take their Set/Reset bit (0)
    // instead of the byte written.
    CLEAR_ALL_BUT_DOT_PLANE = 0x0E,  // unlit: the pattern into plane 0 only
    CLEAR_UPPER_PLANES = 0x0C,       // lit: the pattern into planes 0 and 1
};

enum : uint8_t {
    COLOR_BACKGROUND = 0,
    COLOR_LED_OFF = 1,
    COLOR_LED_ON = 3,
    COLOR_HIDDEN = 7,
};

enum : uint8_t { LED_DOT_SCANLINES = 7 };

// A 7 x 7 dot with its corners cut; scanline 7 and the right pixel column
// stay background, a one-pixel gap to the neighbours.
static const uint8_t LED_DOT_PATTERN[LED_DOT_SCANLINES] = {
    0x7C, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x7C,
};

struct PanelColor {
    uint8_t color;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// DAC values in the VGA's 6-bit range.
static const PanelColor PANEL_COLORS[] = {
    {COLOR_BACKGROUND, 0, 0, 0},
    {COLOR_LED_OFF, 20, 0, 0},
    {COLOR_LED_ON, 63, 0, 0},
    {COLOR_HIDDEN, 0, 0, 0},
};

enum : uint8_t { PANEL_COLOR_COUNT = sizeof PANEL_COLORS / sizeof PANEL_COLORS[0] };

void init_panel()
{
    vga_write_gc(GC_SET_RESET, 0x00);
    vga_write_gc(GC_DATA_ROTATE, 0x00);           // no rotation, replace
    vga_write_gc(GC_READ_MAP_SELECT, LIT_PLANE);  // reads return plane 1
    vga_write_gc(GC_GRAPHICS_MODE, 0x00);         // write mode 0, read mode 0
    vga_write_gc(GC_BIT_MASK, 0xFF);

    // The palette register names the DAC entry each color shows.
    for (uint8_t i = 0; i < PANEL_COLOR_COUNT; ++i) {
        const PanelColor* c = &PANEL_COLORS[i];
        uint8_t entry = vga_read_palette_register(c->color);
        vga_write_dac(entry, c->red, c->green, c->blue);
    }

    // The Map Mask is still all four planes from the mode set: the pattern
    // goes into plane 0 and zeros into planes 1 to 3.
    for (uint8_t row = 0; row < PANEL_ROWS; ++row) {
        for (uint8_t column = 0; column < PANEL_COLUMNS; ++column) {
            draw_led(column, row, 0);
        }
    }
}

void draw_led(uint8_t column, uint8_t row, uint8_t lit)
{
    vga_write_gc(GC_ENABLE_SET_RESET, lit ? CLEAR_UPPER_PLANES : CLEAR_ALL_BUT_DOT_PLANE);

    uint16_t offset = (uint16_t)(PANEL_ORIGIN + row * ROW_BYTES + column);
    for (uint8_t k = 0; k < LED_DOT_SCANLINES; ++k) {
        vga_write_byte(offset, LED_DOT_PATTERN[k]);
        offset += SCANLINE_BYTES;
    }
}

void shift_panel_left()
{
    // Plane 1 must take the byte written, not its Set/Reset bit, whatever
    // the last draw_led left in Enable Set/Reset.
    vga_write_gc(GC_ENABLE_SET_RESET, CLEAR_UPPER_PLANES);
    vga_write_sequencer(SEQ_MAP_MASK, LIT_PLANE_ONLY);

    // Reads return plane 1 (Read Map Select); writes reach plane 1 only.
    for (uint8_t line = PANEL_SCANLINES; line-- > 0;) {
        uint16_t start = (uint16_t)(PANEL_ORIGIN + line * SCANLINE_BYTES);
        for (uint8_t x = 1; x < SCANLINE_BYTES; ++x) {
            vga_write_byte((uint16_t)(start + x - 1), vga_read_byte((uint16_t)(start + x)));
        }
    }
}

void scroll_in_glyph(uint8_t index)
{
    for (uint8_t column = 0; column < GLYPH_COLUMNS; ++column) {
        for (uint8_t row = 0; row < PANEL_ROWS; ++row) {
            draw_led(PANEL_COLUMNS - 1, row, glyph_column_bit(index, column, row));
        }
        shift_panel_left();
        wait_microseconds(column_delay);
    }
}
