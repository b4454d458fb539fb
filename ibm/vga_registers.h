// The IBM VGA's ports, register indices and register bits, by the names of
// IBM's technical reference: one set for the whole tree.  The sign's VGA
// operations, the video BIOS and the tests program the VGA with these, and
// the device model decodes them.  Plain constants over <stdint.h>, so that
// the freestanding real-mode sign can take them too.
#pragma once

#include <stdint.h>

// Ports (color addressing: the CRTC and input status 1 at 3Dxh).
constexpr uint16_t VGA_ATTRIBUTE_INDEX = 0x3C0;    // attribute index/data (flip-flop)
constexpr uint16_t VGA_ATTRIBUTE_READ = 0x3C1;     // attribute data read
constexpr uint16_t VGA_MISC_OUTPUT_WRITE = 0x3C2;  // miscellaneous output write
constexpr uint16_t VGA_SEQUENCER_INDEX = 0x3C4;
constexpr uint16_t VGA_SEQUENCER_DATA = 0x3C5;
constexpr uint16_t VGA_DAC_PEL_MASK = 0x3C6;      // DAC pixel mask
constexpr uint16_t VGA_DAC_READ_INDEX = 0x3C7;    // write: DAC read index; read: DAC state
constexpr uint16_t VGA_DAC_WRITE_INDEX = 0x3C8;   // DAC write index
constexpr uint16_t VGA_DAC_DATA = 0x3C9;          // DAC data, red, green, blue
constexpr uint16_t VGA_MISC_OUTPUT_READ = 0x3CC;  // miscellaneous output read
constexpr uint16_t VGA_GC_INDEX = 0x3CE;
constexpr uint16_t VGA_GC_DATA = 0x3CF;
constexpr uint16_t VGA_CRTC_INDEX = 0x3D4;
constexpr uint16_t VGA_CRTC_DATA = 0x3D5;
constexpr uint16_t VGA_INPUT_STATUS_1 = 0x3DA;  // input status 1

// Miscellaneous output.
constexpr uint8_t MISC_OUTPUT_IO_ADDRESS_SELECT = 0x01;  // CRTC at 3Dxh
constexpr uint8_t MISC_OUTPUT_ENABLE_RAM = 0x02;
constexpr uint8_t MISC_OUTPUT_CLOCK_SELECT = 0x0C;  // 0: 25.175 MHz, 1: 28.322 MHz
constexpr int MISC_OUTPUT_CLOCK_SHIFT = 2;
constexpr uint8_t MISC_OUTPUT_PAGE_BIT = 0x20;  // odd/even page select
constexpr uint8_t MISC_OUTPUT_HSYNC_POLARITY = 0x40;
constexpr uint8_t MISC_OUTPUT_VSYNC_POLARITY = 0x80;

// Input status 1.
constexpr uint8_t INPUT_STATUS_1_DISPLAY_DISABLED = 0x01;
constexpr uint8_t INPUT_STATUS_1_VERTICAL_RETRACE = 0x08;

// Sequencer.
constexpr uint8_t SEQ_RESET = 0x00;
constexpr uint8_t SEQ_CLOCKING_MODE = 0x01;
constexpr uint8_t SEQ_MAP_MASK = 0x02;  // Map Mask
constexpr uint8_t SEQ_CHARACTER_MAP_SELECT = 0x03;
constexpr uint8_t SEQ_MEMORY_MODE = 0x04;
constexpr uint8_t SEQ_REGISTER_COUNT = 0x05;  // number of registers

constexpr uint8_t SEQ_RESET_ASYNC_SYNC = 0x03;
constexpr uint8_t SEQ_CLOCKING_8_DOT = 0x01;
constexpr uint8_t SEQ_CLOCKING_SHIFT_LOAD = 0x04;
constexpr uint8_t SEQ_CLOCKING_DOT_CLOCK = 0x08;
constexpr uint8_t SEQ_CLOCKING_SHIFT_4 = 0x10;
constexpr uint8_t SEQ_CLOCKING_SCREEN_OFF = 0x20;
constexpr uint8_t SEQ_MAP_MASK_ALL_PLANES = 0x0F;
constexpr uint8_t SEQ_MEMORY_EXTENDED_MEMORY = 0x02;
constexpr uint8_t SEQ_MEMORY_ODD_EVEN = 0x04;  // set: odd/even host writes off
constexpr uint8_t SEQ_MEMORY_CHAIN_4 = 0x08;

// Graphics controller.
constexpr uint8_t GC_SET_RESET = 0x00;         // Set/Reset
constexpr uint8_t GC_ENABLE_SET_RESET = 0x01;  // Enable Set/Reset
constexpr uint8_t GC_COLOR_COMPARE = 0x02;     // Color Compare
constexpr uint8_t GC_DATA_ROTATE = 0x03;
constexpr uint8_t GC_READ_MAP_SELECT = 0x04;  // Read Map Select
constexpr uint8_t GC_GRAPHICS_MODE = 0x05;
constexpr uint8_t GC_MISCELLANEOUS = 0x06;
constexpr uint8_t GC_COLOR_DONT_CARE = 0x07;  // Color Don't Care
constexpr uint8_t GC_BIT_MASK = 0x08;
constexpr uint8_t GC_REGISTER_COUNT = 0x09;

constexpr uint8_t GC_DATA_ROTATE_COUNT = 0x07;
constexpr uint8_t GC_DATA_ROTATE_FUNCTION = 0x18;
constexpr int GC_DATA_ROTATE_FUNCTION_SHIFT = 3;
constexpr uint8_t GC_GRAPHICS_MODE_WRITE = 0x03;
constexpr uint8_t GC_GRAPHICS_MODE_READ = 0x08;
constexpr uint8_t GC_GRAPHICS_MODE_ODD_EVEN = 0x10;
constexpr uint8_t GC_GRAPHICS_MODE_SHIFT_REGISTER = 0x20;
constexpr uint8_t GC_GRAPHICS_MODE_256_COLOR = 0x40;
constexpr uint8_t GC_MISCELLANEOUS_GRAPHICS = 0x01;
constexpr uint8_t GC_MISCELLANEOUS_CHAIN_ODD_EVEN = 0x02;
constexpr uint8_t GC_MISCELLANEOUS_MEMORY_MAP = 0x0C;
constexpr int GC_MISCELLANEOUS_MEMORY_MAP_SHIFT = 2;

// Attribute controller.
constexpr uint8_t AC_PALETTE_0 = 0x00;
constexpr uint8_t AC_PALETTE_COUNT = 0x10;
constexpr uint8_t AC_MODE_CONTROL = 0x10;
constexpr uint8_t AC_OVERSCAN_COLOR = 0x11;
constexpr uint8_t AC_COLOR_PLANE_ENABLE = 0x12;
constexpr uint8_t AC_HORIZONTAL_PEL_PANNING = 0x13;  // horizontal pixel panning
constexpr uint8_t AC_COLOR_SELECT = 0x14;            // Color Select
constexpr uint8_t AC_REGISTER_COUNT = 0x15;

constexpr uint8_t AC_ADDRESS = 0x1F;
constexpr uint8_t AC_PALETTE_ADDRESS_SOURCE = 0x20;  // palette address source
constexpr uint8_t AC_PALETTE_VALUE = 0x3F;
constexpr uint8_t AC_MODE_GRAPHICS = 0x01;
constexpr uint8_t AC_MODE_MONO_EMULATION = 0x02;
constexpr uint8_t AC_MODE_LINE_GRAPHICS = 0x04;
constexpr uint8_t AC_MODE_BLINK = 0x08;
constexpr uint8_t AC_MODE_PEL_PANNING_COMPATIBILITY = 0x20;
constexpr uint8_t AC_MODE_PEL_WIDTH = 0x40;
constexpr uint8_t AC_MODE_P54_SELECT = 0x80;
constexpr uint8_t AC_COLOR_PLANE_ENABLE_PLANES = 0x0F;
constexpr uint8_t AC_COLOR_PLANE_VIDEO_STATUS_MUX = 0x30;
constexpr int AC_COLOR_PLANE_VIDEO_STATUS_MUX_SHIFT = 4;
constexpr uint8_t AC_HORIZONTAL_PEL_PANNING_COUNT = 0x0F;
constexpr uint8_t AC_COLOR_SELECT_BITS = 0x0F;

// CRT controller.
constexpr uint8_t CRTC_HORIZONTAL_TOTAL = 0x00;
constexpr uint8_t CRTC_END_HORIZONTAL_DISPLAY = 0x01;
constexpr uint8_t CRTC_START_HORIZONTAL_BLANKING = 0x02;
constexpr uint8_t CRTC_END_HORIZONTAL_BLANKING = 0x03;
constexpr uint8_t CRTC_START_HORIZONTAL_RETRACE = 0x04;
constexpr uint8_t CRTC_END_HORIZONTAL_RETRACE = 0x05;
constexpr uint8_t CRTC_VERTICAL_TOTAL = 0x06;
constexpr uint8_t CRTC_OVERFLOW = 0x07;
constexpr uint8_t CRTC_PRESET_ROW_SCAN = 0x08;
constexpr uint8_t CRTC_MAXIMUM_SCAN_LINE = 0x09;
constexpr uint8_t CRTC_CURSOR_START = 0x0A;
constexpr uint8_t CRTC_CURSOR_END = 0x0B;
constexpr uint8_t CRTC_START_ADDRESS_HIGH = 0x0C;
constexpr uint8_t CRTC_START_ADDRESS_LOW = 0x0D;
constexpr uint8_t CRTC_CURSOR_LOCATION_HIGH = 0x0E;
constexpr uint8_t CRTC_CURSOR_LOCATION_LOW = 0x0F;
constexpr uint8_t CRTC_VERTICAL_RETRACE_START = 0x10;
constexpr uint8_t CRTC_VERTICAL_RETRACE_END = 0x11;
constexpr uint8_t CRTC_VERTICAL_DISPLAY_END = 0x12;
constexpr uint8_t CRTC_OFFSET = 0x13;
constexpr uint8_t CRTC_UNDERLINE_LOCATION = 0x14;
constexpr uint8_t CRTC_START_VERTICAL_BLANKING = 0x15;
constexpr uint8_t CRTC_END_VERTICAL_BLANKING = 0x16;
constexpr uint8_t CRTC_MODE_CONTROL = 0x17;
constexpr uint8_t CRTC_LINE_COMPARE = 0x18;
constexpr uint8_t CRTC_REGISTER_COUNT = 0x19;

constexpr uint8_t CRTC_OVERFLOW_VERTICAL_TOTAL_8 = 0x01;
constexpr uint8_t CRTC_OVERFLOW_VERTICAL_DISPLAY_END_8 = 0x02;
constexpr uint8_t CRTC_OVERFLOW_VERTICAL_RETRACE_START_8 = 0x04;
constexpr uint8_t CRTC_OVERFLOW_LINE_COMPARE_8 = 0x10;
constexpr uint8_t CRTC_OVERFLOW_VERTICAL_TOTAL_9 = 0x20;
constexpr uint8_t CRTC_OVERFLOW_VERTICAL_DISPLAY_END_9 = 0x40;
constexpr uint8_t CRTC_OVERFLOW_VERTICAL_RETRACE_START_9 = 0x80;
constexpr uint8_t CRTC_MAXIMUM_SCAN_LINE_COUNT = 0x1F;
constexpr uint8_t CRTC_MAXIMUM_SCAN_LINE_DOUBLE_SCAN = 0x80;
constexpr uint8_t CRTC_VERTICAL_RETRACE_END_BITS = 0x0F;
constexpr uint8_t CRTC_VERTICAL_RETRACE_END_PROTECT = 0x80;
constexpr uint8_t CRTC_UNDERLINE_LOCATION_DOUBLE_WORD = 0x40;
constexpr uint8_t CRTC_MODE_CONTROL_BYTE = 0x40;
constexpr uint8_t CRTC_MODE_CONTROL_ADDRESS_WRAP = 0x20;  // word mode: MA15 (set) or MA13 into bit 0
