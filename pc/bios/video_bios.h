// The video BIOS's mode set (INT 10h AH=00h).  Like the ROM on a VGA card it
// reaches the VGA only through its ports and video memory.
#pragma once

#include <cstdint>
#include <span>

#include "pc/vga/vga.h"

namespace pc {

// The modes the BIOS knows.
constexpr std::uint8_t VIDEO_MODE_TEXT_80X25 = 0x03;
constexpr std::uint8_t VIDEO_MODE_GRAPHICS_640X480X16 = 0x12;

// The ROM's 8 x 16 character set: 16 bytes per character, top row first,
// most significant bit leftmost.
constexpr std::size_t ROM_FONT_CHARACTERS = 256;
constexpr std::size_t ROM_FONT_BYTES_PER_CHARACTER = 16;

// Programs the VGA for mode 03h or 12h with the IBM register values, loads
// the 64-color EGA set into DAC entries 0-63 (the rest black), clears the
// screen and, for mode 03h, loads the ROM font (as many characters as it
// holds; none leaves the character shapes blank).  Other modes are not
// supported and change nothing.
void bios_set_video_mode(Vga& vga, std::uint8_t mode, std::span<const std::uint8_t> rom_font_8x16 = {});

}  // namespace pc
