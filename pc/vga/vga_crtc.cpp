// The CRT controller (3D4h index, 3D5h data): the picture's timing, which
// vga_timing.cpp derives from it, and the walk through video memory that
// feeds the picture: start address, Offset, Maximum Scan Line and the
// byte, word or double-word addressing.  Its registers are kept as written;
// what the timing and the walk need is derived at each write.
#include "pc/vga/vga.h"

#include "pc/vga/vga_registers.h"

namespace pc {

using namespace vga_reg;

static_assert(VGA_CRT_C == Vga::CRTC_REGISTER_COUNT);

namespace {

constexpr std::uint8_t CRT_INDEX_BITS = 0x1F;

}  // namespace

std::uint8_t Vga::read_crtc(std::uint16_t port) const
{
    if (port == VGA_CRT_IC) {
        return crtc_.index;
    }
    return crtc_.index < VGA_CRT_C ? crtc_.registers[crtc_.index] : 0;
}

void Vga::write_crtc(std::uint16_t port, std::uint8_t value)
{
    if (port == VGA_CRT_IC) {
        crtc_.index = value & CRT_INDEX_BITS;
        return;
    }
    if (crtc_.index >= VGA_CRT_C) {
        return;
    }
    std::uint8_t& reg = crtc_.registers[crtc_.index];
    std::uint8_t written = value;
    // Vertical Retrace End bit 7 write-protects the horizontal timing and
    // vertical total registers, 00h-07h, all but the line compare bit of the
    // overflow register, so that old programs cannot upset the monitor.
    if ((crtc_.registers[VGA_CRTC_V_SYNC_END] & VGA_CR11_LOCK_CR0_CR7) && crtc_.index <= VGA_CRTC_OVERFLOW) {
        if (crtc_.index != VGA_CRTC_OVERFLOW) {
            return;
        }
        written = static_cast<std::uint8_t>((reg & ~VGA_CR07_LINE_COMPARE_8) | (value & VGA_CR07_LINE_COMPARE_8));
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
    a.double_scan_shift = (r[VGA_CRTC_MAX_SCAN] & VGA_CR09_DOUBLE_SCAN) ? 1 : 0;
    a.start_address = (static_cast<std::uint32_t>(r[VGA_CRTC_START_HI]) << 8) | r[VGA_CRTC_START_LO];
    // Offset counts words: twice as many memory addresses.
    a.row_step = static_cast<std::uint32_t>(r[VGA_CRTC_OFFSET]) * 2;
    a.lines_per_row = ((r[VGA_CRTC_MAX_SCAN] & VGA_CR09_MAX_SCAN_LINE) + 1) << a.double_scan_shift;
    a.word_mode = (r[VGA_CRTC_MODE] & VGA_CR17_BYTE_MODE) == 0;
    a.double_word_mode = (r[VGA_CRTC_UNDERLINE] & VGA_CR14_DOUBLE_WORD) != 0;
    a.wrap_bit = (r[VGA_CRTC_MODE] & VGA_CR17_ADDRESS_WRAP) ? CrtcAddressing::MA15 : CrtcAddressing::MA13;
}

}  // namespace pc
