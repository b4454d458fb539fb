// The VGA at power-on, and port decoding: each port goes to the unit that
// answers it.  Ports of no unit read FFh and ignore writes.
#include "pc/vga/vga.h"

#include <atomic>

#include "pc/vga/vga_registers.h"

namespace pc {

using namespace vga_reg;

namespace {

constexpr std::uint8_t OPEN_BUS = 0xFF;

}  // namespace

Vga::Vga()
{
    static std::atomic<std::uint64_t> devices{0};
    id_ = ++devices;
    derive_memory_path();
    derive_write_path();
    derive_crtc_addressing();
    derive_timing();
}

std::uint8_t Vga::read_port(std::uint16_t port)
{
    switch (port) {
    case VGA_ATT_W:
    case VGA_ATT_R:
        return read_attribute(port);
    case VGA_MIS_R:
        return read_misc_output();
    case VGA_SEQ_I:
    case VGA_SEQ_D:
        return read_sequencer(port);
    case VGA_PEL_MSK:
    case VGA_PEL_IR:
    case VGA_PEL_IW:
    case VGA_PEL_D:
        return read_dac(port);
    case VGA_GFX_I:
    case VGA_GFX_D:
        return read_graphics(port);
    case VGA_CRT_IC:
    case VGA_CRT_DC:
        return read_crtc(port);
    case VGA_IS1_RC:
        return read_input_status_1();
    default:
        return OPEN_BUS;
    }
}

void Vga::write_port(std::uint16_t port, std::uint8_t value)
{
    switch (port) {
    case VGA_ATT_W:
        write_attribute(value);
        break;
    case VGA_MIS_W:
        write_misc_output(value);
        break;
    case VGA_SEQ_I:
    case VGA_SEQ_D:
        write_sequencer(port, value);
        break;
    case VGA_PEL_MSK:
    case VGA_PEL_IR:
    case VGA_PEL_IW:
    case VGA_PEL_D:
        write_dac(port, value);
        break;
    case VGA_GFX_I:
    case VGA_GFX_D:
        write_graphics(port, value);
        break;
    case VGA_CRT_IC:
    case VGA_CRT_DC:
        write_crtc(port, value);
        break;
    default:
        break;
    }
}

}  // namespace pc
