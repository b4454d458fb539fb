// The memory path beside the inline direct path in vga.h: what it derives
// from the registers at their writes, the accesses the direct path does not
// take, and odd/even addressing.
//
// Odd/even addressing, the CGA-compatible layout of the text modes: the
// processor's address bit 0 picks the even planes (0 and 2: characters and
// font) or the odd ones (1 and 3: attributes), and with Chain Odd/Even the
// plane address keeps the even address, where the CRTC's word mode fetches
// each character cell.  Each control is its own register bit: Memory Mode
// bit 2 for writes, Graphics Mode bit 4 for reads, Miscellaneous bit 1 for
// the address.
#include "pc/vga/vga.h"

#include <bit>

namespace pc {

namespace {

constexpr std::uint32_t EVEN_PLANES = 0x00FF00FF;  // planes 0 and 2
constexpr std::uint32_t ODD_PLANES = 0xFF00FF00;   // planes 1 and 3
constexpr int READ_MAP_PAIR = 0x02;                // Read Map Select keeps its pair bit

bool is_odd(std::uint32_t offset) { return (offset & 1) != 0; }

// Graphics Miscellaneous memory map select: where the window sits and how
// large it is.
struct MemoryWindow {
    std::uint32_t base;
    std::uint32_t size;
};
constexpr MemoryWindow MEMORY_WINDOWS[] = {
    {0xA0000, 0x20000},  // 00: A0000h, 128 KiB
    {0xA0000, 0x10000},  // 01: A0000h, 64 KiB
    {0xB0000, 0x08000},  // 10: B0000h, 32 KiB
    {0xB8000, 0x08000},  // 11: B8000h, 32 KiB
};

}  // namespace

void Vga::derive_memory_path()
{
    const MemoryWindow& window = MEMORY_WINDOWS[gc_.memory_map];
    window_base_ = window.base;
    window_size_ = window.size;
    odd_even_ = !seq_.odd_even_writes_off || gc_.host_odd_even || gc_.chain_odd_even;
    derive_direct_path();
}

void Vga::derive_write_path()
{
    // Set/Reset on a plane the Map Mask does not write changes nothing, so a
    // one-plane copy with Set/Reset enabled elsewhere is still a plain write.
    plain_write_mode_ = gc_.write_mode == 0 && gc_.rotate_count == 0 && gc_.logical_op == LogicalOp::replace &&
                        (gc_.enable_set_reset & seq_.map_mask) == 0;
    derive_direct_path();
}

void Vga::derive_direct_path()
{
    // The plane accessed is a byte of each cell: plane n is byte n of its
    // little-endian word.
    static_assert(std::endian::native == std::endian::little);
    const bool at_a0000 = window_base_ == DIRECT_BASE && window_size_ >= PLANE_BYTES;
    const bool direct_read = at_a0000 && !odd_even_ && gc_.read_mode == ReadMode::plane;
    auto* bytes = reinterpret_cast<std::uint8_t*>(vram_.data());
    direct_.read_cells = direct_read ? vram_.data() : nullptr;
    direct_.read_plane = bytes + gc_.read_map_select;
    // One bit set, tested without popcount, which a build for any x86-64
    // would call from libgcc at every port write.
    const bool one_plane = seq_.map_mask != 0 && (seq_.map_mask & (seq_.map_mask - 1)) == 0;
    const bool direct_write = at_a0000 && !odd_even_ && plain_write_mode_ && gc_.bit_mask == 0xFF && one_plane;
    const int plane_written = one_plane ? std::countr_zero(seq_.map_mask) : 0;
    direct_.write_plane = direct_write ? bytes + plane_written : nullptr;
}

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
