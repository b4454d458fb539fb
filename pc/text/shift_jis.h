// Where a two-byte Shift-JIS code lies in code page 932, and the arithmetic
// that takes the JIS X 0208 part back to its JIS row and cell.
#pragma once

#include <cstdint>

namespace pc {

enum class Cp932Area {
    half_width_pair,   // a single-byte character first: two half-width cells
    not_double_byte,   // no lead byte, or a byte that cannot trail one
    jis_x0208,         // the JIS X 0208 rows 1-94
    nec_special,       // lead 87h: NEC row 13 (circled digits, units, ...)
    nec_selected_ibm,  // leads EDh-EEh: NEC's copy of the IBM kanji
    user_defined,      // leads F0h-F9h: characters a user draws for himself
    ibm,               // leads FAh-FCh: IBM's extension
};

namespace shift_jis {

inline constexpr std::uint8_t NEC_SPECIAL_LEAD = 0x87;
inline constexpr std::uint8_t NEC_SELECTED_IBM_FIRST_LEAD = 0xED;
inline constexpr std::uint8_t NEC_SELECTED_IBM_LAST_LEAD = 0xEE;
inline constexpr std::uint8_t USER_DEFINED_FIRST_LEAD = 0xF0;
inline constexpr std::uint8_t USER_DEFINED_LAST_LEAD = 0xF9;
inline constexpr std::uint8_t IBM_FIRST_LEAD = 0xFA;
inline constexpr std::uint8_t IBM_LAST_LEAD = 0xFC;

constexpr std::uint8_t lead_byte(std::uint16_t code) { return static_cast<std::uint8_t>(code >> 8); }
constexpr std::uint8_t trail_byte(std::uint16_t code) { return static_cast<std::uint8_t>(code & 0xFF); }

// Lead bytes 81h-9Fh and E0h-FCh; the gap A0h-DFh holds the single-byte
// half-width katakana.
constexpr bool is_lead_byte(std::uint8_t byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The single-byte characters: ASCII's printable range (JIS X 0201's Roman
// set) and the half-width katakana A1h-DFh.
constexpr bool is_single_byte_character(std::uint8_t byte)
{
    return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
}

// Trail bytes 40h-7Eh and 80h-FCh; 7Fh (DEL) is left out.
constexpr bool is_trail_byte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

}  // namespace shift_jis

constexpr Cp932Area cp932_area(std::uint16_t code)
{
    using namespace shift_jis;
    const std::uint8_t lead = lead_byte(code);
    if (is_single_byte_character(lead)) {
        return Cp932Area::half_width_pair;
    }
    if (!is_lead_byte(lead) || !is_trail_byte(trail_byte(code))) {
        return Cp932Area::not_double_byte;
    }
    if (lead == NEC_SPECIAL_LEAD) {
        return Cp932Area::nec_special;
    }
    if (lead >= NEC_SELECTED_IBM_FIRST_LEAD && lead <= NEC_SELECTED_IBM_LAST_LEAD) {
        return Cp932Area::nec_selected_ibm;
    }
    if (lead >= USER_DEFINED_FIRST_LEAD && lead <= USER_DEFINED_LAST_LEAD) {
        return Cp932Area::user_defined;
    }
    if (lead >= IBM_FIRST_LEAD && lead <= IBM_LAST_LEAD) {
        return Cp932Area::ibm;
    }
    return Cp932Area::jis_x0208;
}

// The JIS code (row + 20h high, cell + 20h low) of a Shift-JIS code in the
// JIS X 0208 area.  Shift-JIS folds two JIS rows into each lead byte: trail
// bytes below 9Fh carry the odd row, the rest the even one.
constexpr std::uint16_t jis_from_shift_jis(std::uint16_t code)
{
    const unsigned lead = shift_jis::lead_byte(code);
    const unsigned trail = shift_jis::trail_byte(code);
    const unsigned row_pair_base = lead <= 0x9F ? 0x70 : 0xB0;
    const unsigned jis_row = (lead - row_pair_base) * 2 - (trail < 0x9F ? 1 : 0);
    const unsigned jis_cell = trail >= 0x9F ? trail - 0x7E : trail - 0x1F - (trail >= 0x80 ? 1 : 0);
    return static_cast<std::uint16_t>(jis_row << 8 | jis_cell);
}

static_assert(jis_from_shift_jis(0x8140) == 0x2121);
static_assert(jis_from_shift_jis(0x82A0) == 0x2422);
static_assert(jis_from_shift_jis(0xEAA4) == 0x7426);

}  // namespace pc
