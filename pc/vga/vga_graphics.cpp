// The graphics controller (3CEh index, 3CFh data): the write path's
// Set/Reset, rotation, logical operation and Bit Mask, the read modes and
// Color Compare, and where the processor's window onto the planes lies
// (Miscellaneous).  Each write derives what the memory path needs of it.
#include "pc/vga/vga.h"

#include "pc/vga/vga_registers.h"

namespace pc {

using namespace vga_reg;
using vga_detail::bit_if;

namespace {

constexpr std::uint8_t GFX_INDEX_BITS = 0x0F;
// Set/Reset, Enable Set/Reset, Color Compare and Color Don't Care: one bit
// per plane.
constexpr std::uint8_t PLANE_BITS = 0x0F;

}  // namespace

std::uint8_t Vga::read_graphics(std::uint16_t port) const
{
    if (port == VGA_GFX_I) {
        return gc_.index;
    }
    switch (gc_.index) {
    case VGA_GFX_SR_VALUE:
        return gc_.set_reset;
    case VGA_GFX_SR_ENABLE:
        return gc_.enable_set_reset;
    case VGA_GFX_COMPARE_VALUE:
        return gc_.color_compare;
    case VGA_GFX_DATA_ROTATE:
        return static_cast<std::uint8_t>(gc_.rotate_count |
                                         (static_cast<std::uint8_t>(gc_.logical_op) << VGA_GR03_FUNCTION_SHIFT));
    case VGA_GFX_PLANE_READ:
        return gc_.read_map_select;
    case VGA_GFX_MODE:
        return static_cast<std::uint8_t>(gc_.write_mode |
                                         bit_if(gc_.read_mode == ReadMode::color_compare, VGA_GR05_READ_MODE) |
                                         bit_if(gc_.host_odd_even, VGA_GR05_HOST_ODD_EVEN) |
                                         bit_if(gc_.shift_interleave, VGA_GR05_SHIFT_INTERLEAVE) |
                                         bit_if(gc_.shift_256, VGA_GR05_SHIFT_256));
    case VGA_GFX_MISC:
        return static_cast<std::uint8_t>(bit_if(gc_.graphics_mode, VGA_GR06_GRAPHICS_MODE) |
                                         bit_if(gc_.chain_odd_even, VGA_GR06_CHAIN_ODD_EVEN) |
                                         (gc_.memory_map << VGA_GR06_MEMORY_MAP_SHIFT));
    case VGA_GFX_COMPARE_MASK:
        return gc_.color_dont_care;
    case VGA_GFX_BIT_MASK:
        return gc_.bit_mask;
    default:
        return 0;
    }
}

void Vga::write_graphics(std::uint16_t port, std::uint8_t value)
{
    if (port == VGA_GFX_I) {
        gc_.index = value & GFX_INDEX_BITS;
        return;
    }
    switch (gc_.index) {
    case VGA_GFX_SR_VALUE:
        gc_.set_reset = value & PLANE_BITS;
        set_reset32_ = vga_detail::expand_planes(gc_.set_reset);
        break;
    case VGA_GFX_SR_ENABLE:
        gc_.enable_set_reset = value & PLANE_BITS;
        enable_set_reset32_ = vga_detail::expand_planes(gc_.enable_set_reset);
        derive_write_path();
        break;
    case VGA_GFX_COMPARE_VALUE:
        gc_.color_compare = value & PLANE_BITS;
        color_compare32_ = vga_detail::expand_planes(gc_.color_compare);
        break;
    case VGA_GFX_DATA_ROTATE:
        gc_.rotate_count = value & VGA_GR03_ROTATE_COUNT;
        gc_.logical_op = static_cast<LogicalOp>((value & VGA_GR03_FUNCTION) >> VGA_GR03_FUNCTION_SHIFT);
        derive_write_path();
        break;
    case VGA_GFX_PLANE_READ:
        gc_.read_map_select = value & (PLANE_COUNT - 1);
        derive_direct_path();
        break;
    case VGA_GFX_MODE:
        gc_.write_mode = value & VGA_GR05_WRITE_MODE;
        gc_.read_mode = (value & VGA_GR05_READ_MODE) ? ReadMode::color_compare : ReadMode::plane;
        gc_.host_odd_even = value & VGA_GR05_HOST_ODD_EVEN;
        gc_.shift_interleave = value & VGA_GR05_SHIFT_INTERLEAVE;
        gc_.shift_256 = value & VGA_GR05_SHIFT_256;
        derive_write_path();
        derive_memory_path();
        ++generation_;
        break;
    case VGA_GFX_MISC:
        gc_.graphics_mode = value & VGA_GR06_GRAPHICS_MODE;
        gc_.chain_odd_even = value & VGA_GR06_CHAIN_ODD_EVEN;
        gc_.memory_map = (value & VGA_GR06_MEMORY_MAP) >> VGA_GR06_MEMORY_MAP_SHIFT;
        derive_memory_path();
        ++generation_;
        break;
    case VGA_GFX_COMPARE_MASK:
        gc_.color_dont_care = value & PLANE_BITS;
        color_dont_care32_ = vga_detail::expand_planes(gc_.color_dont_care);
        break;
    case VGA_GFX_BIT_MASK:
        gc_.bit_mask = value;
        bit_mask32_ = vga_detail::repeat_in_planes(value);
        derive_direct_path();
        break;
    default:
        break;
    }
}

}  // namespace pc
