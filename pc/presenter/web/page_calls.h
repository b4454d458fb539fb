// What the emulated PC asks of the page it runs in: calls into the page's
// script (web_presenter.js, linked into the module as its JavaScript library).
#pragma once

#include <cstdint>

extern "C" {

// Puts rows first_row to first_row + rows - 1 of a width x height picture
// (RGBA, four bytes a pixel, from its row 0) on the page's canvas, which
// takes the picture's size.
void ravik_page_show(const std::uint8_t* rgba, int width, int height, int first_row, int rows);

// Gives the page control for about milliseconds, or until a key comes or
// the page is shown again after being hidden.  While the page is hidden no
// timer runs: the pause lasts until it is shown.
void ravik_page_sleep(double milliseconds);

// Gives the page control for a moment, so that it draws and takes its
// events, and comes back as soon as it may.
void ravik_page_yield();

// The number of column steps the sign has taken, on the canvas for a
// script to read.
void ravik_page_steps(double steps);

// Console output, as UTF-8 text.
void ravik_page_print(const char* utf8, int length);
}
