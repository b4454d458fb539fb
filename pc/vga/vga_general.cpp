// The general registers: Miscellaneous Output (3C2h write, 3CCh read),
// which picks the dot clock and the CRTC's addresses, and Input Status 1
// (3DAh), which tells where the beam is.
#include "pc/vga/vga.h"

#include "pc/vga/vga_registers.h"

namespace pc {

using namespace vga_reg;
using vga_detail::bit_if;

std::uint8_t Vga::read_misc_output() const
{
    return static_cast<std::uint8_t>(bit_if(misc_.color_addressing, VGA_MIS_COLOR) |
                                     bit_if(misc_.ram_enabled, VGA_MIS_ENB_MEM_ACCESS) |
                                     (misc_.clock_select << VGA_MIS_CLOCK_SHIFT) |
                                     bit_if(misc_.high_page, VGA_MIS_HIGH_PAGE) |
                                     bit_if(misc_.hsync_negative, VGA_MIS_HSYNC_NEG) |
                                     bit_if(misc_.vsync_negative, VGA_MIS_VSYNC_NEG));
}

void Vga::write_misc_output(std::uint8_t value)
{
    misc_.color_addressing = value & VGA_MIS_COLOR;
    misc_.ram_enabled = value & VGA_MIS_ENB_MEM_ACCESS;
    misc_.clock_select = (value & VGA_MIS_CLOCK_SELECT) >> VGA_MIS_CLOCK_SHIFT;
    misc_.high_page = value & VGA_MIS_HIGH_PAGE;
    misc_.hsync_negative = value & VGA_MIS_HSYNC_NEG;
    misc_.vsync_negative = value & VGA_MIS_VSYNC_NEG;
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
        status |= VGA_IS1_DISPLAY_DISABLED;
    }
    if (beam.line >= timing_.retrace_start_line && beam.line < timing_.retrace_end_line) {
        status |= VGA_IS1_VERTICAL_RETRACE;
    }
    return status;
}

}  // namespace pc
