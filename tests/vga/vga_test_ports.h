// Port helpers for the VGA tests: the register writes a program would make.
#pragma once

#include <cstdint>

#include "pc/vga/vga.h"
#include "pc/vga/vga_registers.h"

namespace vga_test {

using namespace pc::vga_reg;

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

inline void gc(pc::Vga& vga, std::uint8_t index, std::uint8_t value) { write_indexed(vga, VGA_GFX_I, index, value); }
inline void seq(pc::Vga& vga, std::uint8_t index, std::uint8_t value) { write_indexed(vga, VGA_SEQ_I, index, value); }

// An attribute register written with the palette cut off from the display,
// then the palette handed back, as programs do it.
inline void attribute(pc::Vga& vga, std::uint8_t index, std::uint8_t value)
{
    vga.read_port(VGA_IS1_RC);
    vga.write_port(VGA_ATT_W, index);
    vga.write_port(VGA_ATT_W, value);
    vga.write_port(VGA_ATT_W, VGA_AR_ENABLE_DISPLAY);
}

inline std::uint8_t read_attribute(pc::Vga& vga, std::uint8_t index)
{
    vga.read_port(VGA_IS1_RC);
    vga.write_port(VGA_ATT_W, static_cast<std::uint8_t>(index | VGA_AR_ENABLE_DISPLAY));
    const std::uint8_t value = vga.read_port(VGA_ATT_R);
    vga.read_port(VGA_IS1_RC);
    return value;
}

inline void dac(pc::Vga& vga, std::uint8_t entry, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    vga.write_port(VGA_PEL_IW, entry);
    vga.write_port(VGA_PEL_D, red);
    vga.write_port(VGA_PEL_D, green);
    vga.write_port(VGA_PEL_D, blue);
}

// Planar graphics memory at A0000h, 64 KiB, all planes writable, CPU bytes
// written as they are.
inline void planar_64k(pc::Vga& vga)
{
    seq(vga, VGA_SEQ_MEMORY_MODE, 0x06);
    seq(vga, VGA_SEQ_PLANE_WRITE, 0x0F);
    gc(vga, VGA_GFX_MISC, 0x05);
    gc(vga, VGA_GFX_MODE, 0x00);
    gc(vga, VGA_GFX_SR_ENABLE, 0x00);
    gc(vga, VGA_GFX_DATA_ROTATE, 0x00);
    gc(vga, VGA_GFX_BIT_MASK, 0xFF);
}

constexpr std::uint32_t A000 = 0xA0000;

}  // namespace vga_test
