// The font ROM of the resident DOS/V font service: every 16 x 16 pattern of
// the Linux font service, laid out so that a real-mode handler finds a code
// with two table look-ups and a few shifts.  Written at build time by
// programs/dosvfont/dosv_font_rom.cpp; read by DOSVFONT.COM's handler and by
// pc/dosv/font_rom.h.
//
// The tables:
//   256 bytes, one per byte value: the slot of its lead record when it is a
//     lead byte with patterns, HALF_WIDTH when it is a single-byte character
//     with a half-width pattern, NO_CLASS otherwise.
//   256 bytes, one per byte value: its place among the trail bytes (0 for
//     40h ... TRAIL_BYTES - 1 for FCh), or NO_CLASS when it cannot trail.
//   One lead record per slot: a bitmap of the trail places that have a
//     pattern (bit 0 of byte 0 is place 0), then for each of its bytes the
//     16-bit number (little-endian) of the pattern that its first set bit
//     names.
// The half-width patterns: 256 of 16 bytes, one per pixel row, indexed by
//   the byte; blank for a byte that is no single-byte character.
// The double-byte patterns: 32 bytes each, in the order of their codes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc::font_rom {

inline constexpr std::uint8_t NO_CLASS = 0xFF;
inline constexpr std::uint8_t HALF_WIDTH = 0xFE;
inline constexpr unsigned BYTE_VALUES = 256;
inline constexpr unsigned TRAIL_BYTES = 188;  // 40h-7Eh and 80h-FCh
inline constexpr unsigned BITMAP_BYTES = (TRAIL_BYTES + 7) / 8;
inline constexpr std::size_t LEAD_RECORD_BYTES = BITMAP_BYTES * 3;  // the bitmap and a word per byte of it
inline constexpr std::size_t CELL_BYTES = 32;
inline constexpr std::size_t HALF_WIDTH_BYTES = 16;
inline constexpr std::uint8_t CELL_DOTS = 16;

}  // namespace pc::font_rom
