// The attribute controller (3C0h index and data through one flip-flop,
// 3C1h data read): the sixteen palette registers that turn a color number
// into a DAC index, the mode, overscan, Color Plane Enable, panning and
// Color Select.
#include "pc/vga/vga.h"

#include "ibm/vga_registers.h"

namespace pc {

using vga_detail::bit_if;

namespace {

// Color Select gives DAC bits 7-6 always, and bits 5-4 in place of the
// palette register's when the mode's P5,P4 select is set.
constexpr std::uint8_t COLOR_SELECT_P54 = 0x03;
constexpr int COLOR_SELECT_P76_SHIFT = 2;
constexpr std::uint8_t PALETTE_LOW = 0x0F;
constexpr int P54_SHIFT = 4;
constexpr int P76_SHIFT = 6;

}  // namespace

std::uint8_t Vga::read_attribute(std::uint16_t port) const
{
    if (port == VGA_ATTRIBUTE_INDEX) {
        return static_cast<std::uint8_t>(atc_.index | bit_if(atc_.palette_to_display, AC_PALETTE_ADDRESS_SOURCE));
    }
    if (atc_.index < AC_PALETTE_COUNT) {
        return atc_.palette[atc_.index];
    }
    switch (atc_.index) {
    case AC_MODE_CONTROL:
        return bit_if(atc_.graphics, AC_MODE_GRAPHICS) | bit_if(atc_.monochrome, AC_MODE_MONO_EMULATION) |
               bit_if(atc_.line_graphics, AC_MODE_LINE_GRAPHICS) | bit_if(atc_.blink, AC_MODE_BLINK) |
               bit_if(atc_.panning_compat, AC_MODE_PEL_PANNING_COMPATIBILITY) |
               bit_if(atc_.pixel_8bit, AC_MODE_PEL_WIDTH) | bit_if(atc_.p54_select, AC_MODE_P54_SELECT);
    case AC_OVERSCAN_COLOR: return atc_.overscan;
    case AC_COLOR_PLANE_ENABLE:
        return static_cast<std::uint8_t>(atc_.color_plane_enable |
                                         (atc_.video_status_mux << AC_COLOR_PLANE_VIDEO_STATUS_MUX_SHIFT));
    case AC_HORIZONTAL_PEL_PANNING: return atc_.pixel_panning;
    case AC_COLOR_SELECT: return atc_.color_select;
    default: return 0;
    }
}

void Vga::write_attribute(std::uint8_t value)
{
    if (atc_.flip_flop == FlipFlop::index) {
        const bool to_display = value & AC_PALETTE_ADDRESS_SOURCE;
        generation_ += to_display != atc_.palette_to_display;
        atc_.index = value & AC_ADDRESS;
        atc_.palette_to_display = to_display;
        atc_.flip_flop = FlipFlop::data;
        return;
    }
    atc_.flip_flop = FlipFlop::index;
    if (atc_.index < AC_PALETTE_COUNT) {
        // While the palette feeds the display its registers cannot be
        // written; the IBM VGA drops the write.
        if (!atc_.palette_to_display) {
            atc_.palette[atc_.index] = value & AC_PALETTE_VALUE;
            ++generation_;
        }
        return;
    }
    switch (atc_.index) {
    case AC_MODE_CONTROL:
        atc_.graphics = value & AC_MODE_GRAPHICS;
        atc_.monochrome = value & AC_MODE_MONO_EMULATION;
        atc_.line_graphics = value & AC_MODE_LINE_GRAPHICS;
        atc_.blink = value & AC_MODE_BLINK;
        atc_.panning_compat = value & AC_MODE_PEL_PANNING_COMPATIBILITY;
        atc_.pixel_8bit = value & AC_MODE_PEL_WIDTH;
        atc_.p54_select = value & AC_MODE_P54_SELECT;
        break;
    case AC_OVERSCAN_COLOR: atc_.overscan = value; break;
    case AC_COLOR_PLANE_ENABLE:
        atc_.color_plane_enable = value & AC_COLOR_PLANE_ENABLE_PLANES;
        atc_.video_status_mux = (value & AC_COLOR_PLANE_VIDEO_STATUS_MUX) >> AC_COLOR_PLANE_VIDEO_STATUS_MUX_SHIFT;
        break;
    case AC_HORIZONTAL_PEL_PANNING: atc_.pixel_panning = value & AC_HORIZONTAL_PEL_PANNING_COUNT; break;
    case AC_COLOR_SELECT: atc_.color_select = value & AC_COLOR_SELECT_BITS; break;
    default: return;
    }
    ++generation_;
}

std::uint8_t Vga::attribute_to_dac(std::uint8_t color) const
{
    std::uint8_t dac = atc_.palette[color & atc_.color_plane_enable];
    if (atc_.p54_select) {
        dac = static_cast<std::uint8_t>((dac & PALETTE_LOW) | ((atc_.color_select & COLOR_SELECT_P54) << P54_SHIFT));
    }
    return static_cast<std::uint8_t>(dac | ((atc_.color_select >> COLOR_SELECT_P76_SHIFT) << P76_SHIFT));
}

}  // namespace pc
