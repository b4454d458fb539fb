// Odd/even addressing, the CGA-compatible layout of the text modes: the
// processor's address bit 0 picks the even planes (0 and 2: characters and
// font) or the odd ones (1 and 3: attributes), and with Chain Odd/Even the
// plane address keeps the even address, where the CRTC's word mode fetches
// each character cell.  Each control is its own register bit: Memory Mode
// bit 2 for writes, Graphics Mode bit 4 for reads, Miscellaneous bit 1 for
// the address.
#include "pc/vga/vga.h"

namespace pc {

namespace {

constexpr std::uint32_t EVEN_PLANES = 0x00FF00FF;  // planes 0 and 2
constexpr std::uint32_t ODD_PLANES = 0xFF00FF00;   // planes 1 and 3
constexpr int READ_MAP_PAIR = 0x02;                // Read Map Select keeps its pair bit

bool is_odd(std::uint32_t offset) { return (offset & 1) != 0; }

}  // namespace

std::uint8_t Vga::read_memory_mapped(std::uint32_t address)
{
    const std::uint32_t offset = address - window_base_;
    if (offset >= window_size_) {
        return 0xFF;
    }
    if (odd_even_) {
        return read_memory_odd_even(offset);
    }
    latch_ = vram_[offset & (PLANE_BYTES - 1)];
    return read_latched(gc_.read_map_select);
}

void Vga::write_memory_mapped(std::uint32_t address, std::uint8_t value)
{
    const std::uint32_t offset = address - window_base_;
    if (offset >= window_size_) {
        return;
    }
    if (odd_even_) {
        write_memory_odd_even(offset, value);
        return;
    }
    store(offset & (PLANE_BYTES - 1), write_pipeline(value), plane_mask32_);
}

std::uint8_t Vga::read_memory_odd_even(std::uint32_t offset)
{
    const std::uint32_t plane_address = (gc_.chain_odd_even ? offset & ~1u : offset) & (PLANE_BYTES - 1);
    latch_ = vram_[plane_address];
    int plane = gc_.read_map_select;
    if (gc_.host_odd_even) {
        plane = (plane & READ_MAP_PAIR) | (is_odd(offset) ? 1 : 0);
    }
    return read_latched(plane);
}

void Vga::write_memory_odd_even(std::uint32_t offset, std::uint8_t value)
{
    const std::uint32_t plane_address = (gc_.chain_odd_even ? offset & ~1u : offset) & (PLANE_BYTES - 1);
    std::uint32_t planes = plane_mask32_;
    if (!seq_.odd_even_writes_off) {
        planes &= is_odd(offset) ? ODD_PLANES : EVEN_PLANES;
    }
    store(plane_address, write_pipeline(value), planes);
}

std::uint8_t Vga::plane_byte(int plane, std::uint16_t plane_address) const
{
    return static_cast<std::uint8_t>(vram_[plane_address] >> (8 * plane));
}

}  // namespace pc
