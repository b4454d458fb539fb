// The sign's entry: the usage text, or the panel with the text scrolling
// through it until a key is pressed.

#include "app/column_delay.h"
#include "app/delay_option.h"
#include "glyphs/glyph_table.h"
#include "machine/services.h"
#include "panel/led_panel.h"

enum : uint32_t { DEFAULT_COLUMN_DELAY = 20000 };

// With no glyph to feed, the loop still looks at the keyboard, a few times a
// frame rather than as fast as the processor can.
enum : uint32_t { IDLE_POLL_DELAY = 10000 };

uint32_t column_delay;

// Code page 932.
static const char* const USAGE_LINES[] = {
    "Ravikon for DOS/V version1.00\n",
    "A scrolling LED sign for the VGA screen.\n",
    // 使用法：ravik <文字列> [option]
    "\x8E\x67\x97\x70\x96\x40\x81\x46ravik <\x95\xB6\x8E\x9A\x97\xF1> [option]\n",
    // 《オプション》
    "\x81\x73\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x81\x74\n",
    // 　　/w : スピード調整（0～4294967296，デフォルトは20000)
    "\x81\x40\x81\x40/w : \x83\x58\x83\x73\x81\x5B\x83\x68\x92\xB2\x90\xAE\x81\x69"
    "0\x81\x60"
    "4294967296\x81\x43\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67\x82\xCD"
    "20000)\n",
};

enum : uint8_t { USAGE_LINE_COUNT = sizeof USAGE_LINES / sizeof USAGE_LINES[0] };

static void end_on_key()
{
    if (poll_keyboard() != 0) {
        set_video_mode(VIDEO_MODE_TEXT);
        exit_program(0);
    }
}

int main(int argc, char* argv[])
{
    if (argc < 2) {
        for (uint8_t i = 0; i < USAGE_LINE_COUNT; ++i) {
            print_text(USAGE_LINES[i]);
        }
        exit_program(0);
    }

    column_delay = DEFAULT_COLUMN_DELAY;
    if (argc > 2) {
        parse_delay_option(argv[2]);
    }

    set_video_mode(VIDEO_MODE_PANEL);
    init_panel();
    uint8_t glyph_count = load_glyphs(argv[1], GLYPH_COLUMNS, GLYPH_ROWS);

    for (;;) {
        for (uint8_t i = 0; i < glyph_count; ++i) {
            scroll_in_glyph(i);
            end_on_key();
        }
        if (glyph_count == 0) {
            wait_microseconds(IDLE_POLL_DELAY);
            end_on_key();
        }
    }
}
