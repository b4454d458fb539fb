// IBM VGA port addresses used by the VGA operations.
#pragma once

#include <stdint.h>

enum : uint16_t {
    VGA_ATTRIBUTE_INDEX = 0x3C0,   // attribute index and data writes (flip-flop)
    VGA_ATTRIBUTE_READ = 0x3C1,    // attribute data read
    VGA_SEQUENCER_INDEX = 0x3C4,
    VGA_DAC_WRITE_INDEX = 0x3C8,
    VGA_DAC_DATA = 0x3C9,
    VGA_GC_INDEX = 0x3CE,
    VGA_INPUT_STATUS_1 = 0x3DA,    // reading it resets the attribute flip-flop
};

// Attribute index bit 5: set, the palette registers feed the display; clear,
// they can be read and written while the screen shows the overscan color.
enum : uint8_t { VGA_ATTRIBUTE_PALETTE_ON = 0x20 };
