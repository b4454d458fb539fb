// Input status 1 and the beam.  The model has no clock of its own: the PC
// hands it the emulated time, and the beam position is where a CRTC
// running since power-on at the selected dot clock would be now.  Mode 12h
// gives 800 dots x 525 lines at 25.175 MHz, 59.94 frames a second.
#include "pc/vga/vga.h"

#include "pc/vga/vga_registers.h"

namespace pc {

using namespace vga_reg;

namespace {

constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000;

}  // namespace

void Vga::set_time(std::chrono::nanoseconds since_power_on)
{
    now_ = since_power_on < std::chrono::nanoseconds::zero() ? std::chrono::nanoseconds::zero() : since_power_on;
}

std::uint8_t Vga::input_status_1()
{
    // Any read of input status 1 puts the attribute flip-flop back to index,
    // which is how programs find it in a known state.
    atc_.flip_flop = FlipFlop::index;

    const std::uint64_t dots_per_line =
        static_cast<std::uint64_t>(timing_.char_clocks_total) * static_cast<std::uint64_t>(timing_.dots_per_char);
    const std::uint64_t dots_per_frame = dots_per_line * static_cast<std::uint64_t>(timing_.lines_total);
    const auto dots_since_power_on = static_cast<unsigned __int128>(now_.count()) * timing_.dot_clock_hz / NS_PER_SECOND;
    const auto dot_in_frame = static_cast<std::uint64_t>(dots_since_power_on % dots_per_frame);
    const auto line = static_cast<int>(dot_in_frame / dots_per_line);
    const auto char_clock = static_cast<int>(dot_in_frame % dots_per_line / static_cast<std::uint64_t>(timing_.dots_per_char));

    std::uint8_t status = 0;
    if (line >= timing_.lines_visible || char_clock >= timing_.char_clocks_visible) {
        status |= VGA_IS1_DISPLAY_DISABLED;
    }
    if (line >= timing_.retrace_start_line && line < timing_.retrace_end_line) {
        status |= VGA_IS1_VERTICAL_RETRACE;
    }
    return status;
}

}  // namespace pc
