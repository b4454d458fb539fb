// The attribute controller (3C0h index and data through one flip-flop,
// 3C1h data read): the sixteen palette registers that turn a color number
// into a DAC index, the mode, overscan, Color Plane Enable, panning and
// Color Select.
#include "pc/vga/vga.h"

#include "pc/vga/vga_registers.h"

namespace pc {

using namespace vga_reg;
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
    if (port == VGA_ATT_W) {
        return static_cast<std::uint8_t>(atc_.index | bit_if(atc_.palette_to_display, VGA_AR_ENABLE_DISPLAY));
    }
    if (atc_.index < VGA_ATC_PALETTE_COUNT) {
        return atc_.palette[atc_.index];
    }
    switch (atc_.index) {
    case VGA_ATC_MODE:
        return bit_if(atc_.graphics, VGA_AR10_GRAPHICS) | bit_if(atc_.monochrome, VGA_AR10_MONO) |
               bit_if(atc_.line_graphics, VGA_AR10_LINE_GRAPHICS) | bit_if(atc_.blink, VGA_AR10_BLINK) |
               bit_if(atc_.panning_compat, VGA_AR10_PAN_COMPAT) | bit_if(atc_.pixel_8bit, VGA_AR10_PIXEL_8BIT) |
               bit_if(atc_.p54_select, VGA_AR10_P54_SELECT);
    case VGA_ATC_OVERSCAN:
        return atc_.overscan;
    case VGA_ATC_PLANE_ENABLE:
        return static_cast<std::uint8_t>(atc_.color_plane_enable |
                                         (atc_.video_status_mux << VGA_AR12_STATUS_MUX_SHIFT));
    case VGA_ATC_PEL:
        return atc_.pixel_panning;
    case VGA_ATC_COLOR_PAGE:
        return atc_.color_select;
    default:
        return 0;
    }
}

void Vga::write_attribute(std::uint8_t value)
{
    if (atc_.flip_flop == FlipFlop::index) {
        const bool to_display = value & VGA_AR_ENABLE_DISPLAY;
        generation_ += to_display != atc_.palette_to_display;
        atc_.index = value & VGA_AR_INDEX;
        atc_.palette_to_display = to_display;
        atc_.flip_flop = FlipFlop::data;
        return;
    }
    atc_.flip_flop = FlipFlop::index;
    if (atc_.index < VGA_ATC_PALETTE_COUNT) {
        // While the palette feeds the display its registers cannot be
        // written; the IBM VGA drops the write.
        if (!atc_.palette_to_display) {
            atc_.palette[atc_.index] = value & VGA_AR_PALETTE_VALUE;
            ++generation_;
        }
        return;
    }
    switch (atc_.index) {
    case VGA_ATC_MODE:
        atc_.graphics = value & VGA_AR10_GRAPHICS;
        atc_.monochrome = value & VGA_AR10_MONO;
        atc_.line_graphics = value & VGA_AR10_LINE_GRAPHICS;
        atc_.blink = value & VGA_AR10_BLINK;
        atc_.panning_compat = value & VGA_AR10_PAN_COMPAT;
        atc_.pixel_8bit = value & VGA_AR10_PIXEL_8BIT;
        atc_.p54_select = value & VGA_AR10_P54_SELECT;
        break;
    case VGA_ATC_OVERSCAN:
        atc_.overscan = value;
        break;
    case VGA_ATC_PLANE_ENABLE:
        atc_.color_plane_enable = value & VGA_AR12_PLANES;
        atc_.video_status_mux = (value & VGA_AR12_STATUS_MUX) >> VGA_AR12_STATUS_MUX_SHIFT;
        break;
    case VGA_ATC_PEL:
        atc_.pixel_panning = value & VGA_AR13_PANNING;
        break;
    case VGA_ATC_COLOR_PAGE:
        atc_.color_select = value & VGA_AR14_COLOR_SELECT;
        break;
    default:
        return;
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
