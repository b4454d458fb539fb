// The graphics controller (3CEh index, 3CFh data): the write path's
// Set/Reset, rotation, logical operation and Bit Mask, the read modes and
// Color Compare, and where the processor's window onto the planes lies
// (Miscellaneous).  Each write derives what the memory path needs of it.
#include "pc/vga/vga.h"

#include "ibm/vga_registers.h"

namespace pc {

using vga_detail::bit_if;

namespace {

constexpr std::uint8_t GFX_INDEX_BITS = 0x0F;
// Set/Reset, Enable Set/Reset, Color Compare and Color Don't Care: one bit
// per plane.
constexpr std::uint8_t PLANE_BITS = 0x0F;

}  // namespace

std::uint8_t Vga::read_graphics(std::uint16_t port) const
{
    if (port == VGA_GC_INDEX) {
        return gc_.index;
    }
    switch (gc_.index) {
    case GC_SET_RESET: return gc_.set_reset;
    case GC_ENABLE_SET_RESET: return gc_.enable_set_reset;
    case GC_COLOR_COMPARE: return gc_.color_compare;
    case GC_DATA_ROTATE:
        return static_cast<std::uint8_t>(gc_.rotate_count |
                                         (static_cast<std::uint8_t>(gc_.logical_op) << GC_DATA_ROTATE_FUNCTION_SHIFT));
    case GC_READ_MAP_SELECT: return gc_.read_map_select;
    case GC_GRAPHICS_MODE:
        return static_cast<std::uint8_t>(gc_.write_mode |
                                         bit_if(gc_.read_mode == ReadMode::color_compare, GC_GRAPHICS_MODE_READ) |
                                         bit_if(gc_.host_odd_even, GC_GRAPHICS_MODE_ODD_EVEN) |
                                         bit_if(gc_.shift_interleave, GC_GRAPHICS_MODE_SHIFT_REGISTER) |
                                         bit_if(gc_.shift_256, GC_GRAPHICS_MODE_256_COLOR));
    case GC_MISCELLANEOUS:
        return static_cast<std::uint8_t>(bit_if(gc_.graphics_mode, GC_MISCELLANEOUS_GRAPHICS) |
                                         bit_if(gc_.chain_odd_even, GC_MISCELLANEOUS_CHAIN_ODD_EVEN) |
                                         (gc_.memory_map << GC_MISCELLANEOUS_MEMORY_MAP_SHIFT));
    case GC_COLOR_DONT_CARE: return gc_.color_dont_care;
    case GC_BIT_MASK: return gc_.bit_mask;
    default: return 0;
    }
}

void Vga::write_graphics(std::uint16_t port, std::uint8_t value)
{
    if (port == VGA_GC_INDEX) {
        gc_.index = value & GFX_INDEX_BITS;
        return;
    }
    switch (gc_.index) {
    case GC_SET_RESET:
        gc_.set_reset = value & PLANE_BITS;
        set_reset32_ = vga_detail::expand_planes(gc_.set_reset);
        break;
    case GC_ENABLE_SET_RESET:
        gc_.enable_set_reset = value & PLANE_BITS;
        enable_set_reset32_ = vga_detail::expand_planes(gc_.enable_set_reset);
        derive_write_path();
        break;
    case GC_COLOR_COMPARE:
        gc_.color_compare = value & PLANE_BITS;
        color_compare32_ = vga_detail::expand_planes(gc_.color_compare);
        break;
    case GC_DATA_ROTATE:
        gc_.rotate_count = value & GC_DATA_ROTATE_COUNT;
        gc_.logical_op = static_cast<LogicalOp>((value & GC_DATA_ROTATE_FUNCTION) >> GC_DATA_ROTATE_FUNCTION_SHIFT);
        derive_write_path();
        break;
    case GC_READ_MAP_SELECT:
        gc_.read_map_select = value & (PLANE_COUNT - 1);
        derive_direct_path();
        break;
    case GC_GRAPHICS_MODE:
        gc_.write_mode = value & GC_GRAPHICS_MODE_WRITE;
        gc_.read_mode = (value & GC_GRAPHICS_MODE_READ) ? ReadMode::color_compare : ReadMode::plane;
        gc_.host_odd_even = value & GC_GRAPHICS_MODE_ODD_EVEN;
        gc_.shift_interleave = value & GC_GRAPHICS_MODE_SHIFT_REGISTER;
        gc_.shift_256 = value & GC_GRAPHICS_MODE_256_COLOR;
        derive_write_path();
        derive_memory_path();
        ++generation_;
        break;
    case GC_MISCELLANEOUS:
        gc_.graphics_mode = value & GC_MISCELLANEOUS_GRAPHICS;
        gc_.chain_odd_even = value & GC_MISCELLANEOUS_CHAIN_ODD_EVEN;
        gc_.memory_map = (value & GC_MISCELLANEOUS_MEMORY_MAP) >> GC_MISCELLANEOUS_MEMORY_MAP_SHIFT;
        derive_memory_path();
        ++generation_;
        break;
    case GC_COLOR_DONT_CARE:
        gc_.color_dont_care = value & PLANE_BITS;
        color_dont_care32_ = vga_detail::expand_planes(gc_.color_dont_care);
        break;
    case GC_BIT_MASK:
        gc_.bit_mask = value;
        bit_mask32_ = vga_detail::repeat_in_planes(value);
        derive_direct_path();
        break;
    default: break;
    }
}

}  // namespace pc
