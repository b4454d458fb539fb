// Port helpers for the VGA tests: the register writes a program would make.
#pragma once

#include <cstdint>

#include "ibm/vga_registers.h"
#include "pc/vga/vga.h"

namespace vga_test {

inline void write_indexed(pc::Vga& vga, std::uint16_t index_port, std::uint8_t index, std::uint8_t value)
{
    vga.write_port(index_port, index);
    vga.write_port(static_cast<std::uint16_t>(index_port + 1), value);
}

inline std::uint8_t read_indexed(pc::Vga& vga, std::uint16_t index_port, std::uint8_t index)
{
    vga.write_port(index_port, index);
    return vga.read_port(static_cast<std::uint16_t>(index_port + 1));
}

inline void gc(pc::Vga& vga, std::uint8_t index, std::uint8_t value) { write_indexed(vga, VGA_GC_INDEX, index, value); }
inline void seq(pc::Vga& vga, std::uint8_t index, std::uint8_t value)
{
    write_indexed(vga, VGA_SEQUENCER_INDEX, index, value);
}

// An attribute register written with the palette cut off from the display,
// then the palette handed back, as programs do it.
inline void attribute(pc::Vga& vga, std::uint8_t index, std::uint8_t value)
{
    vga.read_port(VGA_INPUT_STATUS_1);
    vga.write_port(VGA_ATTRIBUTE_INDEX, index);
    vga.write_port(VGA_ATTRIBUTE_INDEX, value);
    vga.write_port(VGA_ATTRIBUTE_INDEX, AC_PALETTE_ADDRESS_SOURCE);
}

inline std::uint8_t read_attribute(pc::Vga& vga, std::uint8_t index)
{
    vga.read_port(VGA_INPUT_STATUS_1);
    vga.write_port(VGA_ATTRIBUTE_INDEX, static_cast<std::uint8_t>(index | AC_PALETTE_ADDRESS_SOURCE));
    const std::uint8_t value = vga.read_port(VGA_ATTRIBUTE_READ);
    vga.read_port(VGA_INPUT_STATUS_1);
    return value;
}

inline void dac(pc::Vga& vga, std::uint8_t entry, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    vga.write_port(VGA_DAC_WRITE_INDEX, entry);
    vga.write_port(VGA_DAC_DATA, red);
    vga.write_port(VGA_DAC_DATA, green);
    vga.write_port(VGA_DAC_DATA, blue);
}

// Planar graphics memory at A0000h, 64 KiB, all planes writable, CPU bytes
// written as they are.
inline void planar_64k(pc::Vga& vga)
{
    seq(vga, SEQ_MEMORY_MODE, 0x06);
    seq(vga, SEQ_MAP_MASK, 0x0F);
    gc(vga, GC_MISCELLANEOUS, 0x05);
    gc(vga, GC_GRAPHICS_MODE, 0x00);
    gc(vga, GC_ENABLE_SET_RESET, 0x00);
    gc(vga, GC_DATA_ROTATE, 0x00);
    gc(vga, GC_BIT_MASK, 0xFF);
}

constexpr std::uint32_t A000 = 0xA0000;

}  // namespace vga_test
