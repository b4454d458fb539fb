// The sequencer (3C4h index, 3C5h data): reset, the dot clocking, which
// planes processor writes reach (Map Mask), the text fonts' places in
// plane 2 (Character Map Select) and how processor addresses reach the
// planes (Memory Mode).
#include "pc/vga/vga.h"

#include "pc/vga/vga_registers.h"

namespace pc {

using namespace vga_reg;
using vga_detail::bit_if;

namespace {

// Keeps the index within 0 to 7. Values with no case below read as 0 and ignore data writes.
constexpr std::uint8_t SEQ_INDEX_BITS = 0x07;

// Character Map Select: map A in bits 5, 3, 2 and map B in bits 4, 1, 0,
// the high bit of each being the upper one.
constexpr std::uint8_t CHAR_MAP_A_LOW = 0x0C;
constexpr int CHAR_MAP_A_LOW_SHIFT = 2;
constexpr std::uint8_t CHAR_MAP_A_HIGH = 0x20;
constexpr std::uint8_t CHAR_MAP_B_LOW = 0x03;
constexpr std::uint8_t CHAR_MAP_B_HIGH = 0x10;
constexpr std::uint8_t CHAR_MAP_HIGH_IN_FIELD = 0x04;
constexpr std::uint8_t CHAR_MAP_LOW_IN_FIELD = 0x03;

}  // namespace

// A read rebuilds the register byte from the decoded fields, so bits that write_sequencer doesn't
// keep read back as 0. Any port but the index port counts as data.
std::uint8_t Vga::read_sequencer(std::uint16_t port) const
{
    if (port == VGA_SEQ_I) {
        return seq_.index;
    }
    switch (seq_.index) {
    case VGA_SEQ_RESET:
        return seq_.reset_bits;
    case VGA_SEQ_CLOCK_MODE:
        return bit_if(seq_.eight_dot_chars, VGA_SR01_CHAR_CLK_8DOTS) |
               bit_if(seq_.shift_load_rate, VGA_SR01_SHIFT_LOAD_RATE) |
               bit_if(seq_.dot_clock_half, VGA_SR01_DOT_CLOCK_HALF) | bit_if(seq_.shift_four, VGA_SR01_SHIFT_FOUR) |
               bit_if(seq_.screen_off, VGA_SR01_SCREEN_OFF);
    case VGA_SEQ_PLANE_WRITE:
        return seq_.map_mask;
    case VGA_SEQ_CHARACTER_MAP:
        // Undoes the split made on a write: map A 6 and map B 1 give 0x08 | 0x20 | 0x01 = 0x29.
        return static_cast<std::uint8_t>(((seq_.char_map_a & CHAR_MAP_LOW_IN_FIELD) << CHAR_MAP_A_LOW_SHIFT) |
                                         bit_if(seq_.char_map_a & CHAR_MAP_HIGH_IN_FIELD, CHAR_MAP_A_HIGH) |
                                         (seq_.char_map_b & CHAR_MAP_LOW_IN_FIELD) |
                                         bit_if(seq_.char_map_b & CHAR_MAP_HIGH_IN_FIELD, CHAR_MAP_B_HIGH));
    case VGA_SEQ_MEMORY_MODE:
        return bit_if(seq_.extended_memory, VGA_SR04_EXT_MEM) | bit_if(seq_.odd_even_writes_off, VGA_SR04_SEQ_MODE) |
               bit_if(seq_.chain_four, VGA_SR04_CHN_4M);
    default:
        return 0;
    }
}

void Vga::write_sequencer(std::uint16_t port, std::uint8_t value)
{
    if (port == VGA_SEQ_I) {
        seq_.index = value & SEQ_INDEX_BITS;
        return;
    }
    switch (seq_.index) {
    case VGA_SEQ_RESET:
        seq_.reset_bits = value & VGA_SR00_RESET_BITS;
        break;
    case VGA_SEQ_CLOCK_MODE:
        seq_.eight_dot_chars = value & VGA_SR01_CHAR_CLK_8DOTS;
        seq_.shift_load_rate = value & VGA_SR01_SHIFT_LOAD_RATE;
        seq_.dot_clock_half = value & VGA_SR01_DOT_CLOCK_HALF;
        seq_.shift_four = value & VGA_SR01_SHIFT_FOUR;
        seq_.screen_off = value & VGA_SR01_SCREEN_OFF;
        // Must follow the assignments above, since derive_timing reads eight_dot_chars and
        // dot_clock_half. With 100 character clocks a line, going from eight to nine dots turns
        // 800 dots into 900.
        derive_timing();
        ++generation_;
        break;
    case VGA_SEQ_PLANE_WRITE:
        seq_.map_mask = value & VGA_SR02_ALL_PLANES;
        // plane_mask32_ is a second form of map_mask, so it's renewed at the same write, as is the
        // write path. Setting map_mask elsewhere without both steps would leave them stale.
        plane_mask32_ = vga_detail::expand_planes(seq_.map_mask);
        derive_write_path();
        break;
    case VGA_SEQ_CHARACTER_MAP:
        // Each field holds its map number as one value from 0 to 7, with the separate high bit
        // moved to bit 2. Writing 0x29 gives map A (0x08 >> 2) | 4 = 6 and map B 1.
        seq_.char_map_a = static_cast<std::uint8_t>(((value & CHAR_MAP_A_LOW) >> CHAR_MAP_A_LOW_SHIFT) |
                                                    bit_if(value & CHAR_MAP_A_HIGH, CHAR_MAP_HIGH_IN_FIELD));
        seq_.char_map_b = static_cast<std::uint8_t>((value & CHAR_MAP_B_LOW) |
                                                    bit_if(value & CHAR_MAP_B_HIGH, CHAR_MAP_HIGH_IN_FIELD));
        ++generation_;
        break;
    case VGA_SEQ_MEMORY_MODE:
        seq_.extended_memory = value & VGA_SR04_EXT_MEM;
        seq_.odd_even_writes_off = value & VGA_SR04_SEQ_MODE;
        seq_.chain_four = value & VGA_SR04_CHN_4M;
        // Runs once all three flags are stored, so the path is never derived from a mix of old and
        // new ones.
        derive_memory_path();
        break;
    default:
        break;
    }
}

}  // namespace pc
