// Thin wrappers, one per PC service the sign uses: the video BIOS, the DOS/V
// font extension, the AT BIOS wait, and DOS console input, output and exit.
// No caller examines a status; none is returned.
#pragma once

#include <stdint.h>

enum : uint8_t {
    VIDEO_MODE_TEXT = 0x03,   // 80 x 25 color text
    VIDEO_MODE_PANEL = 0x12,  // 640 x 480, 16 colors, four planes
};

// INT 10h AH=00h.
void set_video_mode(uint8_t mode);

// INT 10h AX=1800h (DOS/V): the width x height dot pattern of a two-byte
// character code, written to destination.  For 16 x 16: 32 bytes, two per
// pixel row, most significant bit leftmost.
void read_font_pattern(uint16_t code, uint8_t width, uint8_t height, uint8_t* destination);

// INT 15h AH=86h: returns after about count microseconds.
void wait_microseconds(uint32_t count);

// INT 21h AH=06h DL=FFh: the next waiting console character, removed and not
// echoed, or 0 when none waits.  An extended key gives 0, then its scan code.
uint8_t poll_keyboard();

// Standard output: the zero-terminated bytes as they are, each line feed
// written as carriage return and line feed.
void print_text(const char* line);

// INT 21h AH=4Ch: ends the program with the exit code, output flushed.
[[noreturn]] void exit_program(uint8_t code);
