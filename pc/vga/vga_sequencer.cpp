// The sequencer (3C4h index, 3C5h data): reset, the dot clocking, which
// planes processor writes reach (Map Mask), the text fonts' places in
// plane 2 (Character Map Select) and how processor addresses reach the
// planes (Memory Mode).
#include "pc/vga/vga.h"

#include "ibm/vga_registers.h"

namespace pc {

using vga_detail::bit_if;

namespace {

constexpr std::uint8_t SEQ_INDEX_BITS = 0x07;

// Character Map Select: map A in bits 5, 3, 2 and map B in bits 4, 1, 0,
// the high bit of each being the upper one.
constexpr std::uint8_t CHAR_MAP_A_LOW = 0x0C;
constexpr int CHAR_MAP_A_LOW_SHIFT = 2;
constexpr std::uint8_t CHAR_MAP_A_HIGH = 0x20;
constexpr std::uint8_t CHAR_MAP_B_LOW = 0x03;
constexpr std::uint8_t CHAR_MAP_B_HIGH = 0x10;
// Inside the stored 3-bit map number, bit 2 adds 8K to the font offset and bits 0-1 count 16K
// steps, as font_map_offset reads them.
constexpr std::uint8_t CHAR_MAP_HIGH_IN_FIELD = 0x04;
constexpr std::uint8_t CHAR_MAP_LOW_IN_FIELD = 0x03;

}  // namespace

// Registers are kept as decoded fields, so a read reassembles the byte from them. Bits that
// write_sequencer did not store come back as zero, and reading changes no state.
std::uint8_t Vga::read_sequencer(std::uint16_t port) const
{
    if (port == VGA_SEQUENCER_INDEX) {
        return seq_.index;
    }
    switch (seq_.index) {
    case SEQ_RESET: return seq_.reset_bits;
    case SEQ_CLOCKING_MODE:
        return bit_if(seq_.eight_dot_chars, SEQ_CLOCKING_8_DOT) |
               bit_if(seq_.shift_load_rate, SEQ_CLOCKING_SHIFT_LOAD) |
               bit_if(seq_.dot_clock_half, SEQ_CLOCKING_DOT_CLOCK) | bit_if(seq_.shift_four, SEQ_CLOCKING_SHIFT_4) |
               bit_if(seq_.screen_off, SEQ_CLOCKING_SCREEN_OFF);
    case SEQ_MAP_MASK: return seq_.map_mask;
    case SEQ_CHARACTER_MAP_SELECT:
        // The exact inverse of the split in write_sequencer: map A = 5 and map B = 2 give 04h |
        // 20h | 02h = 26h.
        return static_cast<std::uint8_t>(((seq_.char_map_a & CHAR_MAP_LOW_IN_FIELD) << CHAR_MAP_A_LOW_SHIFT) |
                                         bit_if(seq_.char_map_a & CHAR_MAP_HIGH_IN_FIELD, CHAR_MAP_A_HIGH) |
                                         (seq_.char_map_b & CHAR_MAP_LOW_IN_FIELD) |
                                         bit_if(seq_.char_map_b & CHAR_MAP_HIGH_IN_FIELD, CHAR_MAP_B_HIGH));
    case SEQ_MEMORY_MODE:
        return bit_if(seq_.extended_memory, SEQ_MEMORY_EXTENDED_MEMORY) |
               bit_if(seq_.odd_even_writes_off, SEQ_MEMORY_ODD_EVEN) | bit_if(seq_.chain_four, SEQ_MEMORY_CHAIN_4);
    default: return 0;
    }
}

// An index write only selects the register; the data write that follows acts on it. Values derived
// from a register are refreshed in the same case, after its fields are stored.
void Vga::write_sequencer(std::uint16_t port, std::uint8_t value)
{
    if (port == VGA_SEQUENCER_INDEX) {
        seq_.index = value & SEQ_INDEX_BITS;
        return;
    }
    switch (seq_.index) {
    // The bits are only held for reading back; no other sequencer field changes.
    case SEQ_RESET: seq_.reset_bits = value & SEQ_RESET_ASYNC_SYNC; break;
    case SEQ_CLOCKING_MODE:
        seq_.eight_dot_chars = value & SEQ_CLOCKING_8_DOT;
        seq_.shift_load_rate = value & SEQ_CLOCKING_SHIFT_LOAD;
        seq_.dot_clock_half = value & SEQ_CLOCKING_DOT_CLOCK;
        seq_.shift_four = value & SEQ_CLOCKING_SHIFT_4;
        seq_.screen_off = value & SEQ_CLOCKING_SCREEN_OFF;
        // Must follow the assignments above: it takes the character width and the halved dot clock
        // from these fields.
        derive_timing();
        ++generation_;
        break;
    case SEQ_MAP_MASK:
        seq_.map_mask = value & SEQ_MAP_MASK_ALL_PLANES;
        // Expanded from the masked value, so both forms of the mask name the same planes.
        plane_mask32_ = vga_detail::expand_planes(seq_.map_mask);
        derive_write_path();
        break;
    case SEQ_CHARACTER_MAP_SELECT:
        // For 26h, map A is 1 | 4 = 5 and map B is 2, which puts their fonts at 6000h and 8000h in
        // plane 2.
        seq_.char_map_a = static_cast<std::uint8_t>(((value & CHAR_MAP_A_LOW) >> CHAR_MAP_A_LOW_SHIFT) |
                                                    bit_if(value & CHAR_MAP_A_HIGH, CHAR_MAP_HIGH_IN_FIELD));
        seq_.char_map_b = static_cast<std::uint8_t>((value & CHAR_MAP_B_LOW) |
                                                    bit_if(value & CHAR_MAP_B_HIGH, CHAR_MAP_HIGH_IN_FIELD));
        ++generation_;
        break;
    case SEQ_MEMORY_MODE:
        seq_.extended_memory = value & SEQ_MEMORY_EXTENDED_MEMORY;
        seq_.odd_even_writes_off = value & SEQ_MEMORY_ODD_EVEN;
        seq_.chain_four = value & SEQ_MEMORY_CHAIN_4;
        derive_memory_path();
        break;
    // The index can still be 5 to 7 after masking; data written there is dropped, and reads give
    // 0.
    default: break;
    }
}

}  // namespace pc
