// The console: the screen through the BIOS teletype, with the host port
// beside it, and the keyboard through the BIOS.  DOS's console passes the
// bytes a program writes as they are: a line feed moves down a line, a
// carriage return to the line's start.
#pragma once

#include <stdint.h>

void console_write(uint8_t byte);
// The kernel's own words, zero-terminated.
void console_write_text(const char* text);

// INT 21h AH=06h DL=FFh: the next key's character, not waited for; false
// when none waits.  A key without a character (F1, the arrows) gives 0,
// then its scan code at the next call.
bool console_poll(uint8_t* character);

// Forgets the keys typed so far, then waits for one more.
void console_wait_for_key();

// Waits for a key, which it takes, or for `ticks` of the BIOS's timer,
// 18.2 a second, whichever comes first.
void console_pause(uint16_t ticks);

// A line typed at the keyboard, echoed, to the linear address to: at most
// count bytes, ended with carriage return and line feed when they fit.
// Returns how many bytes it holds.
uint16_t console_read_line(uint32_t to, uint16_t count);
