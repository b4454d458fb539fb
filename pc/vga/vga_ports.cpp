// The VGA at power-on, and port decoding: each port goes to the unit that
// answers it.  Ports of no unit read FFh and ignore writes.
#include "pc/vga/vga.h"

#include <atomic>

#include "ibm/vga_registers.h"

namespace pc {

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
    case VGA_ATTRIBUTE_INDEX:
    case VGA_ATTRIBUTE_READ: return read_attribute(port);
    case VGA_MISC_OUTPUT_READ: return read_misc_output();
    case VGA_SEQUENCER_INDEX:
    case VGA_SEQUENCER_DATA: return read_sequencer(port);
    case VGA_DAC_PEL_MASK:
    case VGA_DAC_READ_INDEX:
    case VGA_DAC_WRITE_INDEX:
    case VGA_DAC_DATA: return read_dac(port);
    case VGA_GC_INDEX:
    case VGA_GC_DATA: return read_graphics(port);
    case VGA_CRTC_INDEX:
    case VGA_CRTC_DATA: return read_crtc(port);
    case VGA_INPUT_STATUS_1: return read_input_status_1();
    default: return OPEN_BUS;
    }
}

void Vga::write_port(std::uint16_t port, std::uint8_t value)
{
    switch (port) {
    case VGA_ATTRIBUTE_INDEX: write_attribute(value); break;
    case VGA_MISC_OUTPUT_WRITE: write_misc_output(value); break;
    case VGA_SEQUENCER_INDEX:
    case VGA_SEQUENCER_DATA: write_sequencer(port, value); break;
    case VGA_DAC_PEL_MASK:
    case VGA_DAC_READ_INDEX:
    case VGA_DAC_WRITE_INDEX:
    case VGA_DAC_DATA: write_dac(port, value); break;
    case VGA_GC_INDEX:
    case VGA_GC_DATA: write_graphics(port, value); break;
    case VGA_CRTC_INDEX:
    case VGA_CRTC_DATA: write_crtc(port, value); break;
    default: break;
    }
}

}  // namespace pc
