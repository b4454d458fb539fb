// The DOS/V font service (INT 10h AX=1800h) answered from the font ROM that
// DOSVFONT.COM carries (pc/dosv/font_rom_layout.h), as its handler answers:
// the same patterns as the Linux font service, with no font files, FreeType
// or iconv behind them.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

class FontRom {
public:
    // The ROM's three parts: tables, half-width patterns, double-byte
    // patterns.  Throws std::invalid_argument when they do not fit together.
    FontRom(std::span<const std::uint8_t> tables, std::span<const std::uint8_t> half_width,
            std::span<const std::uint8_t> patterns);

    // For 16 x 16, writes the 32-byte pattern of the code and returns true;
    // a code whose high byte is a single-byte character gets the two
    // half-width patterns side by side.  A code the ROM lacks and other
    // sizes write nothing and return false.
    bool read_pattern(std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) const;

private:
    std::span<const std::uint8_t> tables_;
    std::span<const std::uint8_t> half_width_;
    std::span<const std::uint8_t> patterns_;
};

}  // namespace pc
