// The LED panel: 80 x 16 red LED dots across the full width of the 640 x 480
// screen, on scanlines 160 to 287.  Plane 0 holds the dot grid, drawn once;
// plane 1 holds which dots are lit, and only plane 1 is ever moved.
#pragma once

#include <stdint.h>

enum : uint8_t {
    PANEL_COLUMNS = 80,
    PANEL_ROWS = 16,
};

// Draws every LED unlit, after the graphics controller and palette set-up.
void init_panel();

// Draws LED (column, row) lit (lit != 0) or unlit.
void draw_led(uint8_t column, uint8_t row, uint8_t lit);

// Moves every lit state one LED to the left; column 79 keeps its own.
void shift_panel_left();

// Feeds glyph index into the panel: 16 column steps at column 79, each
// followed by a shift and the pause of column_delay microseconds.
void scroll_in_glyph(uint8_t index);
