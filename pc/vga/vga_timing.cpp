// The picture's timing and the beam.  The CRTC's registers, the sequencer's
// clocking mode and the dot clock that Miscellaneous Output picks give the
// frame's size in character clocks and lines; the timing is derived again
// at every write to one of them.  The model has no clock of its own: the PC
// hands it the emulated time, and the beam position is where a CRTC running
// since power-on at the selected dot clock would be now.  Mode 12h gives
// 800 dots x 525 lines at 25.175 MHz, 59.94 frames a second.
#include "pc/vga/vga.h"

#include "ibm/vga_registers.h"

namespace pc {

namespace {

constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000;

// The CRTC counts character clocks from 0 to Horizontal Total + 5 and lines
// from 0 to Vertical Total + 2; the display end registers hold the last
// displayed one.
constexpr int H_TOTAL_EXTRA_CHAR_CLOCKS = 5;
constexpr int V_TOTAL_EXTRA_LINES = 2;
constexpr int DISPLAY_END_EXTRA = 1;
constexpr int DOTS_PER_CHAR_8 = 8;
constexpr int DOTS_PER_CHAR_9 = 9;
// Line counts are ten bits: the low eight in their register, bits 8 and 9
// in the overflow register.
constexpr int LINE_BIT_8 = 0x100;
constexpr int LINE_BIT_9 = 0x200;
// Vertical Retrace End holds the low four bits of the line retrace ends at.
constexpr int RETRACE_END_BITS = 0x0F;
constexpr int RETRACE_END_WRAP = 0x10;

// The VGA's two crystals, picked by Miscellaneous Output bits 2-3.
constexpr std::uint32_t DOT_CLOCK_25_MHZ = 25'175'000;
constexpr std::uint32_t DOT_CLOCK_28_MHZ = 28'322'000;
constexpr std::uint8_t CLOCK_SELECT_28_MHZ = 1;

}  // namespace

void Vga::set_time(std::chrono::nanoseconds since_power_on)
{
    now_ = since_power_on < std::chrono::nanoseconds::zero() ? std::chrono::nanoseconds::zero() : since_power_on;
}

void Vga::derive_timing()
{
    const auto& r = crtc_.registers;
    const std::uint8_t overflow = r[CRTC_OVERFLOW];
    const auto ten_bits = [overflow](std::uint8_t low, std::uint8_t bit8, std::uint8_t bit9) {
        return low | ((overflow & bit8) ? LINE_BIT_8 : 0) | ((overflow & bit9) ? LINE_BIT_9 : 0);
    };
    timing_.char_clocks_total = r[CRTC_HORIZONTAL_TOTAL] + H_TOTAL_EXTRA_CHAR_CLOCKS;
    timing_.char_clocks_visible = r[CRTC_END_HORIZONTAL_DISPLAY] + DISPLAY_END_EXTRA;
    timing_.dots_per_char = seq_.eight_dot_chars ? DOTS_PER_CHAR_8 : DOTS_PER_CHAR_9;
    timing_.lines_total =
        ten_bits(r[CRTC_VERTICAL_TOTAL], CRTC_OVERFLOW_VERTICAL_TOTAL_8, CRTC_OVERFLOW_VERTICAL_TOTAL_9) +
        V_TOTAL_EXTRA_LINES;
    timing_.lines_visible = ten_bits(r[CRTC_VERTICAL_DISPLAY_END], CRTC_OVERFLOW_VERTICAL_DISPLAY_END_8,
                                     CRTC_OVERFLOW_VERTICAL_DISPLAY_END_9) +
                            DISPLAY_END_EXTRA;
    // Vertical retrace ends at the first line after its start whose low four
    // bits equal Vertical Retrace End.
    const int start = ten_bits(r[CRTC_VERTICAL_RETRACE_START], CRTC_OVERFLOW_VERTICAL_RETRACE_START_8,
                               CRTC_OVERFLOW_VERTICAL_RETRACE_START_9);
    int end = (start & ~RETRACE_END_BITS) | (r[CRTC_VERTICAL_RETRACE_END] & CRTC_VERTICAL_RETRACE_END_BITS);
    if (end <= start) {
        end += RETRACE_END_WRAP;
    }
    timing_.retrace_start_line = start;
    timing_.retrace_end_line = end;
    std::uint32_t clock_hz = misc_.clock_select == CLOCK_SELECT_28_MHZ ? DOT_CLOCK_28_MHZ : DOT_CLOCK_25_MHZ;
    if (seq_.dot_clock_half) {
        clock_hz /= 2;
    }
    timing_.dot_clock_hz = clock_hz;
}

Vga::BeamPosition Vga::beam_position() const
{
    const std::uint64_t dots_per_line =
        static_cast<std::uint64_t>(timing_.char_clocks_total) * static_cast<std::uint64_t>(timing_.dots_per_char);
    const std::uint64_t dots_per_frame = dots_per_line * static_cast<std::uint64_t>(timing_.lines_total);
    const auto dots_since_power_on =
        static_cast<unsigned __int128>(now_.count()) * timing_.dot_clock_hz / NS_PER_SECOND;
    const auto dot_in_frame = static_cast<std::uint64_t>(dots_since_power_on % dots_per_frame);
    return BeamPosition{
        .line = static_cast<int>(dot_in_frame / dots_per_line),
        .char_clock =
            static_cast<int>(dot_in_frame % dots_per_line / static_cast<std::uint64_t>(timing_.dots_per_char)),
    };
}

}  // namespace pc
