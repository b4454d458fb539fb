// The CRT controller (3D4h index, 3D5h data): the picture's timing, which
// vga_timing.cpp derives from it, and the walk through video memory that
// feeds the picture: start address, Offset, Maximum Scan Line and the
// byte, word or double-word addressing.  Its registers are kept as written;
// what the timing and the walk need is derived at each write.
#include "pc/vga/vga.h"

#include "ibm/vga_registers.h"

namespace pc {

static_assert(CRTC_REGISTER_COUNT == Vga::CRTC_REGISTER_COUNT);

namespace {

constexpr std::uint8_t CRT_INDEX_BITS = 0x1F;

}  // namespace

std::uint8_t Vga::read_crtc(std::uint16_t port) const
{
    if (port == VGA_CRTC_INDEX) {
        return crtc_.index;
    }
    return crtc_.index < CRTC_REGISTER_COUNT ? crtc_.registers[crtc_.index] : 0;
}

void Vga::write_crtc(std::uint16_t port, std::uint8_t value)
{
    if (port == VGA_CRTC_INDEX) {
        crtc_.index = value & CRT_INDEX_BITS;
        return;
    }
    if (crtc_.index >= CRTC_REGISTER_COUNT) {
        return;
    }
    std::uint8_t& reg = crtc_.registers[crtc_.index];
    std::uint8_t written = value;
    // Vertical Retrace End bit 7 write-protects the horizontal timing and
    // vertical total registers, 00h-07h, all but the line compare bit of the
    // overflow register, so that old programs cannot upset the monitor.
    if ((crtc_.registers[CRTC_VERTICAL_RETRACE_END] & CRTC_VERTICAL_RETRACE_END_PROTECT) &&
        crtc_.index <= CRTC_OVERFLOW) {
        if (crtc_.index != CRTC_OVERFLOW) {
            return;
        }
        written =
            static_cast<std::uint8_t>((reg & ~CRTC_OVERFLOW_LINE_COMPARE_8) | (value & CRTC_OVERFLOW_LINE_COMPARE_8));
    }
    generation_ += reg != written;
    reg = written;
    derive_crtc_addressing();
    derive_timing();
}

void Vga::derive_crtc_addressing()
{
    const auto& r = crtc_.registers;
    CrtcAddressing& a = crtc_.addressing;
    a.double_scan_shift = (r[CRTC_MAXIMUM_SCAN_LINE] & CRTC_MAXIMUM_SCAN_LINE_DOUBLE_SCAN) ? 1 : 0;
    a.start_address = (static_cast<std::uint32_t>(r[CRTC_START_ADDRESS_HIGH]) << 8) | r[CRTC_START_ADDRESS_LOW];
    // Offset counts words: twice as many memory addresses.
    a.row_step = static_cast<std::uint32_t>(r[CRTC_OFFSET]) * 2;
    a.lines_per_row = ((r[CRTC_MAXIMUM_SCAN_LINE] & CRTC_MAXIMUM_SCAN_LINE_COUNT) + 1) << a.double_scan_shift;
    a.word_mode = (r[CRTC_MODE_CONTROL] & CRTC_MODE_CONTROL_BYTE) == 0;
    a.double_word_mode = (r[CRTC_UNDERLINE_LOCATION] & CRTC_UNDERLINE_LOCATION_DOUBLE_WORD) != 0;
    a.wrap_bit = (r[CRTC_MODE_CONTROL] & CRTC_MODE_CONTROL_ADDRESS_WRAP) ? CrtcAddressing::MA15 : CrtcAddressing::MA13;
}

}  // namespace pc
