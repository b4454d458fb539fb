// The DAC (3C6h-3C9h): 256 entries of three 6-bit values, written and read
// a byte at a time from an index that advances after each entry's blue,
// and the PEL mask that every DAC index of the picture goes through.
#include "pc/vga/vga.h"

#include "ibm/vga_registers.h"

namespace pc {

namespace {

constexpr std::uint8_t DAC_VALUE_BITS = 0x3F;
constexpr std::uint8_t DAC_STATE_READING = 0x03;
constexpr std::uint8_t DAC_STATE_WRITING = 0x00;
constexpr int DAC_COMPONENTS = 3;

constexpr std::uint32_t scale_6_to_8_bits(std::uint8_t value) { return (value * 255u + 31u) / 63u; }

}  // namespace

std::uint8_t Vga::read_dac(std::uint16_t port)
{
    switch (port) {
    case VGA_DAC_PEL_MASK: return dac_.pel_mask;
    case VGA_DAC_READ_INDEX: return dac_.state == DacState::reading ? DAC_STATE_READING : DAC_STATE_WRITING;
    case VGA_DAC_WRITE_INDEX: return dac_.write_index;
    default: break;
    }
    // The data port gives the entry's red, green and blue in turn.
    const DacEntry& entry = dac_.entries[dac_.read_index];
    const std::uint8_t component[DAC_COMPONENTS] = {entry.red, entry.green, entry.blue};
    const std::uint8_t result = component[dac_.read_component];
    if (++dac_.read_component == DAC_COMPONENTS) {
        dac_.read_component = 0;
        ++dac_.read_index;
    }
    return result;
}

void Vga::write_dac(std::uint16_t port, std::uint8_t value)
{
    switch (port) {
    case VGA_DAC_PEL_MASK:
        generation_ += dac_.pel_mask != value;
        dac_.pel_mask = value;
        return;
    case VGA_DAC_READ_INDEX:
        dac_.read_index = value;
        dac_.read_component = 0;
        dac_.state = DacState::reading;
        return;
    case VGA_DAC_WRITE_INDEX:
        dac_.write_index = value;
        dac_.write_component = 0;
        dac_.state = DacState::writing;
        return;
    default: break;
    }
    // The data port: the DAC holds red and green until blue arrives, then
    // writes the whole entry at once and moves on to the next.
    dac_.pending[dac_.write_component] = value & DAC_VALUE_BITS;
    if (++dac_.write_component < DAC_COMPONENTS) {
        return;
    }
    dac_.write_component = 0;
    const DacEntry entry{dac_.pending[0], dac_.pending[1], dac_.pending[2]};
    DacEntry& target = dac_.entries[dac_.write_index];
    generation_ += target.red != entry.red || target.green != entry.green || target.blue != entry.blue;
    target = entry;
    ++dac_.write_index;
}

std::uint32_t Vga::dac_rgb(std::uint8_t dac_index) const
{
    const DacEntry& e = dac_.entries[dac_index & dac_.pel_mask];
    return (scale_6_to_8_bits(e.red) << 16) | (scale_6_to_8_bits(e.green) << 8) | scale_6_to_8_bits(e.blue);
}

}  // namespace pc
