// Port decoding of the VGA: index/data pairs, the attribute controller's
// flip-flop, the DAC's three-byte entries.  Each register write is decoded
// into its fields and the values the memory path and the timing need are
// derived on the spot; reads rebuild the register bytes from the fields.
#include "pc/vga/vga.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "pc/vga/vga_registers.h"

namespace pc {

using namespace vga_reg;

static_assert(VGA_CRT_C == Vga::CRTC_REGISTER_COUNT);

namespace {

constexpr std::uint8_t OPEN_BUS = 0xFF;
constexpr std::uint8_t SEQ_INDEX_BITS = 0x07;
constexpr std::uint8_t GFX_INDEX_BITS = 0x0F;
constexpr std::uint8_t CRT_INDEX_BITS = 0x1F;
constexpr std::uint8_t FOUR_BITS = 0x0F;
constexpr std::uint8_t DAC_VALUE_BITS = 0x3F;
constexpr std::uint8_t DAC_STATE_READING = 0x03;
constexpr std::uint8_t DAC_STATE_WRITING = 0x00;
constexpr int DAC_COMPONENTS = 3;

constexpr std::uint8_t bit_if(bool set, std::uint8_t bit) { return set ? bit : 0; }

// Character Map Select: map A in bits 5, 3, 2 and map B in bits 4, 1, 0,
// the high bit of each being the upper one.
constexpr std::uint8_t CHAR_MAP_A_LOW = 0x0C;
constexpr int CHAR_MAP_A_LOW_SHIFT = 2;
constexpr std::uint8_t CHAR_MAP_A_HIGH = 0x20;
constexpr std::uint8_t CHAR_MAP_B_LOW = 0x03;
constexpr std::uint8_t CHAR_MAP_B_HIGH = 0x10;
constexpr std::uint8_t CHAR_MAP_HIGH_IN_FIELD = 0x04;
constexpr std::uint8_t CHAR_MAP_LOW_IN_FIELD = 0x03;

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

// The VGA's two crystals, picked by Miscellaneous Output bits 2-3.
constexpr std::uint32_t DOT_CLOCK_25_MHZ = 25'175'000;
constexpr std::uint32_t DOT_CLOCK_28_MHZ = 28'322'000;
constexpr std::uint8_t CLOCK_SELECT_28_MHZ = 1;

}  // namespace

Vga::Vga()
{
    static std::atomic<std::uint64_t> devices{0};
    id_ = ++devices;
    derive_memory_path();
    derive_write_path();
    derive_timing();
}

std::uint8_t Vga::read_port(std::uint16_t port)
{
    switch (port) {
    case VGA_ATT_W:
        return static_cast<std::uint8_t>(atc_.index | bit_if(atc_.palette_to_display, VGA_AR_ENABLE_DISPLAY));
    case VGA_ATT_R:
        return read_attribute();
    case VGA_MIS_R:
        return read_misc_output();
    case VGA_SEQ_I:
        return seq_.index;
    case VGA_SEQ_D:
        return read_sequencer();
    case VGA_PEL_MSK:
        return dac_.pel_mask;
    case VGA_PEL_IR:
        return dac_.state == DacState::reading ? DAC_STATE_READING : DAC_STATE_WRITING;
    case VGA_PEL_IW:
        return dac_.write_index;
    case VGA_PEL_D:
        return read_dac_data();
    case VGA_GFX_I:
        return gc_.index;
    case VGA_GFX_D:
        return read_graphics();
    case VGA_CRT_IC:
        return crtc_.index;
    case VGA_CRT_DC:
        return crtc_.index < VGA_CRT_C ? crtc_.registers[crtc_.index] : 0;
    case VGA_IS1_RC:
        return input_status_1();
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
        seq_.index = value & SEQ_INDEX_BITS;
        break;
    case VGA_SEQ_D:
        write_sequencer(value);
        break;
    case VGA_PEL_MSK:
        generation_ += dac_.pel_mask != value;
        dac_.pel_mask = value;
        break;
    case VGA_PEL_IR:
        dac_.read_index = value;
        dac_.read_component = 0;
        dac_.state = DacState::reading;
        break;
    case VGA_PEL_IW:
        dac_.write_index = value;
        dac_.write_component = 0;
        dac_.state = DacState::writing;
        break;
    case VGA_PEL_D:
        write_dac_data(value);
        break;
    case VGA_GFX_I:
        gc_.index = value & GFX_INDEX_BITS;
        break;
    case VGA_GFX_D:
        write_graphics(value);
        break;
    case VGA_CRT_IC:
        crtc_.index = value & CRT_INDEX_BITS;
        break;
    case VGA_CRT_DC:
        write_crtc(value);
        break;
    default:
        break;
    }
}

std::uint8_t Vga::read_sequencer() const
{
    switch (seq_.index) {
    case VGA_SEQ_RESET:
        return seq_.reset_bits;
    case VGA_SEQ_CLOCK_MODE:
        return bit_if(seq_.eight_dot_chars, VGA_SR01_CHAR_CLK_8DOTS) |
               bit_if(seq_.shift_load_rate, VGA_SR01_SHIFT_LOAD_RATE) |
               bit_if(seq_.dot_clock_half, VGA_SR01_DOT_CLOCK_HALF) | bit_if(seq_.shift_four, VGA_SR01_SHIFT_FOUR) |
               bit_if(seq_.screen_off, VGA_SR01_SCREEN_OFF);
    case VGA_SEQ_PLANE_WRITE:
        return seq_.map_mask;
    case VGA_SEQ_CHARACTER_MAP:
        return static_cast<std::uint8_t>(((seq_.char_map_a & CHAR_MAP_LOW_IN_FIELD) << CHAR_MAP_A_LOW_SHIFT) |
                                         bit_if(seq_.char_map_a & CHAR_MAP_HIGH_IN_FIELD, CHAR_MAP_A_HIGH) |
                                         (seq_.char_map_b & CHAR_MAP_LOW_IN_FIELD) |
                                         bit_if(seq_.char_map_b & CHAR_MAP_HIGH_IN_FIELD, CHAR_MAP_B_HIGH));
    case VGA_SEQ_MEMORY_MODE:
        return bit_if(seq_.extended_memory, VGA_SR04_EXT_MEM) | bit_if(seq_.odd_even_writes_off, VGA_SR04_SEQ_MODE) |
               bit_if(seq_.chain_four, VGA_SR04_CHN_4M);
    default:
        return 0;
    }
}

void Vga::write_sequencer(std::uint8_t value)
{
    switch (seq_.index) {
    case VGA_SEQ_RESET:
        seq_.reset_bits = value & VGA_SR00_RESET_BITS;
        break;
    case VGA_SEQ_CLOCK_MODE:
        seq_.eight_dot_chars = value & VGA_SR01_CHAR_CLK_8DOTS;
        seq_.shift_load_rate = value & VGA_SR01_SHIFT_LOAD_RATE;
        seq_.dot_clock_half = value & VGA_SR01_DOT_CLOCK_HALF;
        seq_.shift_four = value & VGA_SR01_SHIFT_FOUR;
        seq_.screen_off = value & VGA_SR01_SCREEN_OFF;
        derive_timing();
        ++generation_;
        break;
    case VGA_SEQ_PLANE_WRITE:
        seq_.map_mask = value & FOUR_BITS;
        plane_mask32_ = vga_detail::expand_planes(seq_.map_mask);
        derive_write_path();
        break;
    case VGA_SEQ_CHARACTER_MAP:
        seq_.char_map_a = static_cast<std::uint8_t>(((value & CHAR_MAP_A_LOW) >> CHAR_MAP_A_LOW_SHIFT) |
                                                    bit_if(value & CHAR_MAP_A_HIGH, CHAR_MAP_HIGH_IN_FIELD));
        seq_.char_map_b = static_cast<std::uint8_t>((value & CHAR_MAP_B_LOW) |
                                                    bit_if(value & CHAR_MAP_B_HIGH, CHAR_MAP_HIGH_IN_FIELD));
        ++generation_;
        break;
    case VGA_SEQ_MEMORY_MODE:
        seq_.extended_memory = value & VGA_SR04_EXT_MEM;
        seq_.odd_even_writes_off = value & VGA_SR04_SEQ_MODE;
        seq_.chain_four = value & VGA_SR04_CHN_4M;
        derive_memory_path();
        break;
    default:
        break;
    }
}

std::uint8_t Vga::read_graphics() const
{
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

void Vga::write_graphics(std::uint8_t value)
{
    switch (gc_.index) {
    case VGA_GFX_SR_VALUE:
        gc_.set_reset = value & FOUR_BITS;
        set_reset32_ = vga_detail::expand_planes(gc_.set_reset);
        break;
    case VGA_GFX_SR_ENABLE:
        gc_.enable_set_reset = value & FOUR_BITS;
        enable_set_reset32_ = vga_detail::expand_planes(gc_.enable_set_reset);
        derive_write_path();
        break;
    case VGA_GFX_COMPARE_VALUE:
        gc_.color_compare = value & FOUR_BITS;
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
        gc_.color_dont_care = value & FOUR_BITS;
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

std::uint8_t Vga::read_attribute() const
{
    if (atc_.index < VGA_ATC_PALETTE_COUNT) {
        return atc_.palette[atc_.index];
    }
    switch (atc_.index) {
    case VGA_ATC_MODE:
        return bit_if(atc_.graphics, VGA_AR10_GRAPHICS) | bit_if(atc_.monochrome, VGA_AR10_MONO) |
               bit_if(atc_.line_graphics, VGA_AR10_LINE_GRAPHICS) | bit_if(atc_.blink, VGA_AR10_BLINK) |
               bit_if(atc_.panning_compat, VGA_AR10_PAN_COMPAT) | bit_if(atc_.pixel_8bit, VGA_AR10_PIXEL_8BIT) |
               bit_if(atc_.p54_select, VGA_AR10_P54_SELECT);
    case VGA_ATC_OVERSCAN:
        return atc_.overscan;
    case VGA_ATC_PLANE_ENABLE:
        return static_cast<std::uint8_t>(atc_.color_plane_enable | (atc_.video_status_mux << 4));
    case VGA_ATC_PEL:
        return atc_.pixel_panning;
    case VGA_ATC_COLOR_PAGE:
        return atc_.color_select;
    default:
        return 0;
    }
}

void Vga::write_attribute(std::uint8_t value)
{
    if (atc_.flip_flop == FlipFlop::index) {
        const bool to_display = value & VGA_AR_ENABLE_DISPLAY;
        generation_ += to_display != atc_.palette_to_display;
        atc_.index = value & VGA_AR_INDEX;
        atc_.palette_to_display = to_display;
        atc_.flip_flop = FlipFlop::data;
        return;
    }
    atc_.flip_flop = FlipFlop::index;
    if (atc_.index < VGA_ATC_PALETTE_COUNT) {
        // While the palette feeds the display its registers cannot be
        // written; the IBM VGA drops the write.
        if (!atc_.palette_to_display) {
            atc_.palette[atc_.index] = value & VGA_AR_PALETTE_VALUE;
            ++generation_;
        }
        return;
    }
    switch (atc_.index) {
    case VGA_ATC_MODE:
        atc_.graphics = value & VGA_AR10_GRAPHICS;
        atc_.monochrome = value & VGA_AR10_MONO;
        atc_.line_graphics = value & VGA_AR10_LINE_GRAPHICS;
        atc_.blink = value & VGA_AR10_BLINK;
        atc_.panning_compat = value & VGA_AR10_PAN_COMPAT;
        atc_.pixel_8bit = value & VGA_AR10_PIXEL_8BIT;
        atc_.p54_select = value & VGA_AR10_P54_SELECT;
        break;
    case VGA_ATC_OVERSCAN:
        atc_.overscan = value;
        break;
    case VGA_ATC_PLANE_ENABLE:
        atc_.color_plane_enable = value & VGA_AR12_PLANES;
        atc_.video_status_mux = (value & VGA_AR12_STATUS_MUX) >> 4;
        break;
    case VGA_ATC_PEL:
        atc_.pixel_panning = value & VGA_AR13_PANNING;
        break;
    case VGA_ATC_COLOR_PAGE:
        atc_.color_select = value & VGA_AR14_COLOR_SELECT;
        break;
    default:
        return;
    }
    ++generation_;
}

std::uint8_t Vga::read_misc_output() const
{
    return static_cast<std::uint8_t>(bit_if(misc_.color_addressing, VGA_MIS_COLOR) |
                                     bit_if(misc_.ram_enabled, VGA_MIS_ENB_MEM_ACCESS) |
                                     (misc_.clock_select << VGA_MIS_CLOCK_SHIFT) |
                                     bit_if(misc_.high_page, VGA_MIS_HIGH_PAGE) |
                                     bit_if(misc_.hsync_negative, VGA_MIS_HSYNC_NEG) |
                                     bit_if(misc_.vsync_negative, VGA_MIS_VSYNC_NEG));
}

void Vga::write_misc_output(std::uint8_t value)
{
    misc_.color_addressing = value & VGA_MIS_COLOR;
    misc_.ram_enabled = value & VGA_MIS_ENB_MEM_ACCESS;
    misc_.clock_select = (value & VGA_MIS_CLOCK_SELECT) >> VGA_MIS_CLOCK_SHIFT;
    misc_.high_page = value & VGA_MIS_HIGH_PAGE;
    misc_.hsync_negative = value & VGA_MIS_HSYNC_NEG;
    misc_.vsync_negative = value & VGA_MIS_VSYNC_NEG;
    derive_timing();
}

void Vga::write_crtc(std::uint8_t value)
{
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
    derive_timing();
}

std::uint8_t Vga::read_dac_data()
{
    const DacEntry& entry = dac_.entries[dac_.read_index];
    const std::uint8_t component[DAC_COMPONENTS] = {entry.red, entry.green, entry.blue};
    const std::uint8_t result = component[dac_.read_component];
    if (++dac_.read_component == DAC_COMPONENTS) {
        dac_.read_component = 0;
        ++dac_.read_index;
    }
    return result;
}

void Vga::write_dac_data(std::uint8_t value)
{
    // The DAC holds red and green until blue arrives, then writes the whole
    // entry at once and moves on to the next.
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

void Vga::derive_timing()
{
    const auto& r = crtc_.registers;
    const std::uint8_t overflow = r[VGA_CRTC_OVERFLOW];
    const auto ten_bits = [overflow](std::uint8_t low, std::uint8_t bit8, std::uint8_t bit9) {
        return low | ((overflow & bit8) ? 0x100 : 0) | ((overflow & bit9) ? 0x200 : 0);
    };
    // The CRTC counts character clocks from 0 to Horizontal Total + 5 and
    // lines from 0 to Vertical Total + 2; the end registers hold the last
    // displayed one.
    timing_.char_clocks_total = r[VGA_CRTC_H_TOTAL] + 5;
    timing_.char_clocks_visible = r[VGA_CRTC_H_DISP] + 1;
    timing_.dots_per_char = seq_.eight_dot_chars ? 8 : 9;
    timing_.lines_total = ten_bits(r[VGA_CRTC_V_TOTAL], VGA_CR07_V_TOTAL_8, VGA_CR07_V_TOTAL_9) + 2;
    timing_.lines_visible = ten_bits(r[VGA_CRTC_V_DISP_END], VGA_CR07_V_DISP_END_8, VGA_CR07_V_DISP_END_9) + 1;
    // Vertical retrace ends at the first line after its start whose low four
    // bits equal Vertical Retrace End.
    const int start = ten_bits(r[VGA_CRTC_V_SYNC_START], VGA_CR07_V_SYNC_START_8, VGA_CR07_V_SYNC_START_9);
    int end = (start & ~0x0F) | (r[VGA_CRTC_V_SYNC_END] & VGA_CR11_V_SYNC_END);
    if (end <= start) {
        end += 0x10;
    }
    timing_.retrace_start_line = start;
    timing_.retrace_end_line = end;
    std::uint32_t clock_hz = misc_.clock_select == CLOCK_SELECT_28_MHZ ? DOT_CLOCK_28_MHZ : DOT_CLOCK_25_MHZ;
    if (seq_.dot_clock_half) {
        clock_hz /= 2;
    }
    timing_.dot_clock_hz = clock_hz;
}

}  // namespace pc
