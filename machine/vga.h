// The VGA operations of the LED panel: register writes through the index and
// data ports, palette and DAC sequences, and plain processor accesses to the
// planar video memory at segment A000h.
#pragma once

#include <stdint.h>

// One 16-bit OUT to the graphics controller index port 3CEh: index, then value.
void vga_write_gc(uint8_t index, uint8_t value);
// The same at the sequencer index port 3C4h.
void vga_write_sequencer(uint8_t index, uint8_t value);

// The attribute controller's palette register index: the DAC entry that
// color index shows.
uint8_t vga_read_palette_register(uint8_t index);
// DAC entry := red, green, blue, each 0 to 63.
void vga_write_dac(uint8_t entry, uint8_t red, uint8_t green, uint8_t blue);

// A processor read or write of the byte at offset in segment A000h.
uint8_t vga_read_byte(uint16_t offset);
void vga_write_byte(uint16_t offset, uint8_t value);
