// The general registers: Miscellaneous Output (3C2h write, 3CCh read),
// which picks the dot clock and the CRTC's addresses, and Input Status 1
// (3DAh), which tells where the beam is.
#include "pc/vga/vga.h"

#include "ibm/vga_registers.h"

namespace pc {

using vga_detail::bit_if;

std::uint8_t Vga::read_misc_output() const
{
    return static_cast<std::uint8_t>(
        bit_if(misc_.color_addressing, MISC_OUTPUT_IO_ADDRESS_SELECT) |
        bit_if(misc_.ram_enabled, MISC_OUTPUT_ENABLE_RAM) | (misc_.clock_select << MISC_OUTPUT_CLOCK_SHIFT) |
        bit_if(misc_.high_page, MISC_OUTPUT_PAGE_BIT) | bit_if(misc_.hsync_negative, MISC_OUTPUT_HSYNC_POLARITY) |
        bit_if(misc_.vsync_negative, MISC_OUTPUT_VSYNC_POLARITY));
}

void Vga::write_misc_output(std::uint8_t value)
{
    misc_.color_addressing = value & MISC_OUTPUT_IO_ADDRESS_SELECT;
    misc_.ram_enabled = value & MISC_OUTPUT_ENABLE_RAM;
    misc_.clock_select = (value & MISC_OUTPUT_CLOCK_SELECT) >> MISC_OUTPUT_CLOCK_SHIFT;
    misc_.high_page = value & MISC_OUTPUT_PAGE_BIT;
    misc_.hsync_negative = value & MISC_OUTPUT_HSYNC_POLARITY;
    misc_.vsync_negative = value & MISC_OUTPUT_VSYNC_POLARITY;
    derive_timing();
}

std::uint8_t Vga::read_input_status_1()
{
    // Any read of input status 1 puts the attribute flip-flop back to index,
    // which is how programs find it in a known state.
    atc_.flip_flop = FlipFlop::index;

    const BeamPosition beam = beam_position();
    std::uint8_t status = 0;
    if (beam.line >= timing_.lines_visible || beam.char_clock >= timing_.char_clocks_visible) {
        status |= INPUT_STATUS_1_DISPLAY_DISABLED;
    }
    if (beam.line >= timing_.retrace_start_line && beam.line < timing_.retrace_end_line) {
        status |= INPUT_STATUS_1_VERTICAL_RETRACE;
    }
    return status;
}

}  // namespace pc
