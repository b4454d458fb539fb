// The BIOS services the kernel calls, one thin wrapper each.
#pragma once

#include <stdint.h>

enum : uint8_t { VIDEO_MODE_TEXT = 0x03 };  // 80 x 25 color text

// INT 10h AH=00h.
void bios_set_video_mode(uint8_t mode);

// INT 10h AH=0Eh: one character at the cursor, as a teletype does it:
// carriage return, line feed, backspace and bell act, the screen scrolls.
void bios_teletype(uint8_t character);

// INT 16h AH=11h: whether a key waits in the keyboard buffer.
bool bios_key_waiting();
// INT 16h AH=10h: the next key, waited for: scan code in the high byte,
// character in the low byte.  The enhanced-keyboard functions (10h, 11h)
// know F11, F12 and the grey keys, as DOS reads them.
uint16_t bios_read_key();

// INT 12h: conventional memory in KiB.
uint16_t bios_memory_kib();

// INT 13h AH=02h: count sectors of one track to destination, a linear
// address; false when the BIOS reports an error.
bool bios_read_sectors(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector, uint8_t count,
                       uint32_t destination);
// INT 13h AH=00h: the drive back to a known state, before a read is tried
// again.
void bios_reset_disk(uint8_t drive);

// Starts the PC again as Ctrl+Alt+Del does, without the memory test.
[[noreturn]] void bios_restart();
