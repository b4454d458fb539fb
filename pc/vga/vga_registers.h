// The IBM VGA's ports, register indices and register bits, by their IBM
// names.  The BIOS and the tests program the VGA with these, as the device
// model decodes them.
#pragma once

#include <cstdint>

namespace pc::vga_reg {

// Ports (color addressing: the CRTC and input status 1 at 3Dxh).
constexpr std::uint16_t VGA_ATT_W = 0x3C0;    // attribute index/data (flip-flop)
constexpr std::uint16_t VGA_ATT_R = 0x3C1;    // attribute data read
constexpr std::uint16_t VGA_MIS_W = 0x3C2;    // miscellaneous output write
constexpr std::uint16_t VGA_SEQ_I = 0x3C4;
constexpr std::uint16_t VGA_SEQ_D = 0x3C5;
constexpr std::uint16_t VGA_PEL_MSK = 0x3C6;  // DAC pixel mask
constexpr std::uint16_t VGA_PEL_IR = 0x3C7;   // write: DAC read index; read: DAC state
constexpr std::uint16_t VGA_PEL_IW = 0x3C8;   // DAC write index
constexpr std::uint16_t VGA_PEL_D = 0x3C9;    // DAC data, red, green, blue
constexpr std::uint16_t VGA_MIS_R = 0x3CC;    // miscellaneous output read
constexpr std::uint16_t VGA_GFX_I = 0x3CE;
constexpr std::uint16_t VGA_GFX_D = 0x3CF;
constexpr std::uint16_t VGA_CRT_IC = 0x3D4;
constexpr std::uint16_t VGA_CRT_DC = 0x3D5;
constexpr std::uint16_t VGA_IS1_RC = 0x3DA;   // input status 1

// Miscellaneous output.
constexpr std::uint8_t VGA_MIS_COLOR = 0x01;          // CRTC at 3Dxh
constexpr std::uint8_t VGA_MIS_ENB_MEM_ACCESS = 0x02;
constexpr std::uint8_t VGA_MIS_CLOCK_SELECT = 0x0C;   // 0: 25.175 MHz, 1: 28.322 MHz
constexpr int VGA_MIS_CLOCK_SHIFT = 2;
constexpr std::uint8_t VGA_MIS_HIGH_PAGE = 0x20;      // odd/even page select
constexpr std::uint8_t VGA_MIS_HSYNC_NEG = 0x40;
constexpr std::uint8_t VGA_MIS_VSYNC_NEG = 0x80;

// Input status 1.
constexpr std::uint8_t VGA_IS1_DISPLAY_DISABLED = 0x01;
constexpr std::uint8_t VGA_IS1_VERTICAL_RETRACE = 0x08;

// Sequencer.
constexpr std::uint8_t VGA_SEQ_RESET = 0x00;
constexpr std::uint8_t VGA_SEQ_CLOCK_MODE = 0x01;
constexpr std::uint8_t VGA_SEQ_PLANE_WRITE = 0x02;    // Map Mask
constexpr std::uint8_t VGA_SEQ_CHARACTER_MAP = 0x03;
constexpr std::uint8_t VGA_SEQ_MEMORY_MODE = 0x04;
constexpr std::uint8_t VGA_SEQ_C = 0x05;              // number of registers

constexpr std::uint8_t VGA_SR00_RESET_BITS = 0x03;
constexpr std::uint8_t VGA_SR01_CHAR_CLK_8DOTS = 0x01;
constexpr std::uint8_t VGA_SR01_SHIFT_LOAD_RATE = 0x04;
constexpr std::uint8_t VGA_SR01_DOT_CLOCK_HALF = 0x08;
constexpr std::uint8_t VGA_SR01_SHIFT_FOUR = 0x10;
constexpr std::uint8_t VGA_SR01_SCREEN_OFF = 0x20;
constexpr std::uint8_t VGA_SR02_ALL_PLANES = 0x0F;
constexpr std::uint8_t VGA_SR04_EXT_MEM = 0x02;
constexpr std::uint8_t VGA_SR04_SEQ_MODE = 0x04;      // set: odd/even host writes off
constexpr std::uint8_t VGA_SR04_CHN_4M = 0x08;

// Graphics controller.
constexpr std::uint8_t VGA_GFX_SR_VALUE = 0x00;       // Set/Reset
constexpr std::uint8_t VGA_GFX_SR_ENABLE = 0x01;      // Enable Set/Reset
constexpr std::uint8_t VGA_GFX_COMPARE_VALUE = 0x02;  // Color Compare
constexpr std::uint8_t VGA_GFX_DATA_ROTATE = 0x03;
constexpr std::uint8_t VGA_GFX_PLANE_READ = 0x04;     // Read Map Select
constexpr std::uint8_t VGA_GFX_MODE = 0x05;
constexpr std::uint8_t VGA_GFX_MISC = 0x06;
constexpr std::uint8_t VGA_GFX_COMPARE_MASK = 0x07;   // Color Don't Care
constexpr std::uint8_t VGA_GFX_BIT_MASK = 0x08;
constexpr std::uint8_t VGA_GFX_C = 0x09;

constexpr std::uint8_t VGA_GR03_ROTATE_COUNT = 0x07;
constexpr std::uint8_t VGA_GR03_FUNCTION = 0x18;
constexpr int VGA_GR03_FUNCTION_SHIFT = 3;
constexpr std::uint8_t VGA_GR05_WRITE_MODE = 0x03;
constexpr std::uint8_t VGA_GR05_READ_MODE = 0x08;
constexpr std::uint8_t VGA_GR05_HOST_ODD_EVEN = 0x10;
constexpr std::uint8_t VGA_GR05_SHIFT_INTERLEAVE = 0x20;
constexpr std::uint8_t VGA_GR05_SHIFT_256 = 0x40;
constexpr std::uint8_t VGA_GR06_GRAPHICS_MODE = 0x01;
constexpr std::uint8_t VGA_GR06_CHAIN_ODD_EVEN = 0x02;
constexpr std::uint8_t VGA_GR06_MEMORY_MAP = 0x0C;
constexpr int VGA_GR06_MEMORY_MAP_SHIFT = 2;

// Attribute controller.
constexpr std::uint8_t VGA_ATC_PALETTE0 = 0x00;
constexpr std::uint8_t VGA_ATC_PALETTE_COUNT = 0x10;
constexpr std::uint8_t VGA_ATC_MODE = 0x10;
constexpr std::uint8_t VGA_ATC_OVERSCAN = 0x11;
constexpr std::uint8_t VGA_ATC_PLANE_ENABLE = 0x12;
constexpr std::uint8_t VGA_ATC_PEL = 0x13;            // horizontal pixel panning
constexpr std::uint8_t VGA_ATC_COLOR_PAGE = 0x14;     // Color Select
constexpr std::uint8_t VGA_ATC_C = 0x15;

constexpr std::uint8_t VGA_AR_INDEX = 0x1F;
constexpr std::uint8_t VGA_AR_ENABLE_DISPLAY = 0x20;  // palette address source
constexpr std::uint8_t VGA_AR_PALETTE_VALUE = 0x3F;
constexpr std::uint8_t VGA_AR10_GRAPHICS = 0x01;
constexpr std::uint8_t VGA_AR10_MONO = 0x02;
constexpr std::uint8_t VGA_AR10_LINE_GRAPHICS = 0x04;
constexpr std::uint8_t VGA_AR10_BLINK = 0x08;
constexpr std::uint8_t VGA_AR10_PAN_COMPAT = 0x20;
constexpr std::uint8_t VGA_AR10_PIXEL_8BIT = 0x40;
constexpr std::uint8_t VGA_AR10_P54_SELECT = 0x80;
constexpr std::uint8_t VGA_AR12_PLANES = 0x0F;
constexpr std::uint8_t VGA_AR12_STATUS_MUX = 0x30;
constexpr int VGA_AR12_STATUS_MUX_SHIFT = 4;
constexpr std::uint8_t VGA_AR13_PANNING = 0x0F;
constexpr std::uint8_t VGA_AR14_COLOR_SELECT = 0x0F;

// CRT controller.
constexpr std::uint8_t VGA_CRTC_H_TOTAL = 0x00;
constexpr std::uint8_t VGA_CRTC_H_DISP = 0x01;
constexpr std::uint8_t VGA_CRTC_H_BLANK_START = 0x02;
constexpr std::uint8_t VGA_CRTC_H_BLANK_END = 0x03;
constexpr std::uint8_t VGA_CRTC_H_SYNC_START = 0x04;
constexpr std::uint8_t VGA_CRTC_H_SYNC_END = 0x05;
constexpr std::uint8_t VGA_CRTC_V_TOTAL = 0x06;
constexpr std::uint8_t VGA_CRTC_OVERFLOW = 0x07;
constexpr std::uint8_t VGA_CRTC_PRESET_ROW = 0x08;
constexpr std::uint8_t VGA_CRTC_MAX_SCAN = 0x09;
constexpr std::uint8_t VGA_CRTC_CURSOR_START = 0x0A;
constexpr std::uint8_t VGA_CRTC_CURSOR_END = 0x0B;
constexpr std::uint8_t VGA_CRTC_START_HI = 0x0C;
constexpr std::uint8_t VGA_CRTC_START_LO = 0x0D;
constexpr std::uint8_t VGA_CRTC_CURSOR_HI = 0x0E;
constexpr std::uint8_t VGA_CRTC_CURSOR_LO = 0x0F;
constexpr std::uint8_t VGA_CRTC_V_SYNC_START = 0x10;
constexpr std::uint8_t VGA_CRTC_V_SYNC_END = 0x11;
constexpr std::uint8_t VGA_CRTC_V_DISP_END = 0x12;
constexpr std::uint8_t VGA_CRTC_OFFSET = 0x13;
constexpr std::uint8_t VGA_CRTC_UNDERLINE = 0x14;
constexpr std::uint8_t VGA_CRTC_V_BLANK_START = 0x15;
constexpr std::uint8_t VGA_CRTC_V_BLANK_END = 0x16;
constexpr std::uint8_t VGA_CRTC_MODE = 0x17;
constexpr std::uint8_t VGA_CRTC_LINE_COMPARE = 0x18;
constexpr std::uint8_t VGA_CRT_C = 0x19;

constexpr std::uint8_t VGA_CR07_V_TOTAL_8 = 0x01;
constexpr std::uint8_t VGA_CR07_V_DISP_END_8 = 0x02;
constexpr std::uint8_t VGA_CR07_V_SYNC_START_8 = 0x04;
constexpr std::uint8_t VGA_CR07_LINE_COMPARE_8 = 0x10;
constexpr std::uint8_t VGA_CR07_V_TOTAL_9 = 0x20;
constexpr std::uint8_t VGA_CR07_V_DISP_END_9 = 0x40;
constexpr std::uint8_t VGA_CR07_V_SYNC_START_9 = 0x80;
constexpr std::uint8_t VGA_CR09_MAX_SCAN_LINE = 0x1F;
constexpr std::uint8_t VGA_CR09_DOUBLE_SCAN = 0x80;
constexpr std::uint8_t VGA_CR11_V_SYNC_END = 0x0F;
constexpr std::uint8_t VGA_CR11_LOCK_CR0_CR7 = 0x80;
constexpr std::uint8_t VGA_CR14_DOUBLE_WORD = 0x40;
constexpr std::uint8_t VGA_CR17_BYTE_MODE = 0x40;
constexpr std::uint8_t VGA_CR17_ADDRESS_WRAP = 0x20;  // word mode: MA15 (set) or MA13 into bit 0

}  // namespace pc::vga_reg
