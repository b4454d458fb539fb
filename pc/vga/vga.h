// IBM VGA device model: four 64 KiB planes with their latches, the units
// that the processor programs through ports, and scanout of the picture.
//
// The four planes are stored interleaved, one 32-bit word per plane
// address with plane n in bits 8n..8n+7, so that a processor read loads all
// four latches at once and a write is one masked store.  Registers are
// decoded into fields when written; everything the memory path needs per
// access (window, plane mask, expanded Set/Reset and Bit Mask) is derived at
// that moment too, and so are the CRTC's address walk and the timing.
//
// One unit a file: vga_ports.cpp decodes a port to its unit;
// vga_sequencer.cpp, vga_graphics.cpp (graphics controller),
// vga_attribute.cpp (attribute controller), vga_dac.cpp, vga_crtc.cpp and
// vga_general.cpp (miscellaneous output and input status 1) hold the
// registers; vga_timing.cpp the picture's timing and the beam;
// this header and vga_memory.cpp the memory path; vga_scanout.cpp the
// picture.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "pc/vga/frame.h"

namespace pc {

class Scanout;

class Vga {
public:
    Vga();
    // The direct path points into the planes.
    Vga(const Vga&) = delete;
    Vga& operator=(const Vga&) = delete;

    // Processor port access, 3C0h-3CFh and 3D4h/3D5h/3DAh.  Other ports read
    // FFh and ignore writes.
    std::uint8_t read_port(std::uint16_t port);
    void write_port(std::uint16_t port, std::uint8_t value);

    // Processor memory access at physical addresses A0000h-BFFFFh, decoded by
    // the graphics controller's memory map; outside the mapped window reads
    // give FFh and writes are ignored.
    std::uint8_t read_memory(std::uint32_t address);
    void write_memory(std::uint32_t address, std::uint8_t value);

    // The emulated time, handed in before port reads: input status 1's
    // retrace bits follow it at 60 Hz.
    void set_time(std::chrono::nanoseconds since_power_on);

    // Changes whenever anything a scanout depends on changes (planes,
    // palette, DAC, display registers), so that an unchanged picture is not
    // scanned out again.
    std::uint64_t display_generation() const;

    // Pure function of the device state: planes -> attribute palette -> DAC
    // (6-bit values scaled to 8 bits as v*255/63, rounded).  Fills frame and
    // marks the rows and groups that differ from what frame held before,
    // by comparing with it.
    void scanout(Frame& frame) const;
    // The same into the scanout's frame, where what the scanout remembers of
    // its last one lets unchanged memory be passed over: what a presenter that
    // shows every change uses.
    void scanout(Scanout& scanout) const;

    // Side-effect free views of memory for tests and debugging: a plane's
    // byte at a plane address, and the four latches (plane n in byte n).
    static constexpr int PLANE_COUNT = 4;
    static constexpr std::uint32_t PLANE_BYTES = 0x10000;
    static constexpr std::size_t CRTC_REGISTER_COUNT = 0x19;  // 00h-18h
    std::uint8_t plane_byte(int plane, std::uint16_t plane_address) const;
    std::uint32_t latches() const { return latch_; }

private:
    enum class LogicalOp : std::uint8_t { replace, bit_and, bit_or, bit_xor };
    enum class ReadMode : std::uint8_t { plane, color_compare };
    enum class FlipFlop : std::uint8_t { index, data };
    enum class DacState : std::uint8_t { writing, reading };

    struct Sequencer {
        std::uint8_t index = 0;
        std::uint8_t reset_bits = 0;
        bool eight_dot_chars = false;
        bool shift_load_rate = false;
        bool dot_clock_half = false;
        bool shift_four = false;
        bool screen_off = false;
        std::uint8_t map_mask = 0;
        std::uint8_t char_map_a = 0;  // font for attribute bit 3 set
        std::uint8_t char_map_b = 0;
        bool extended_memory = false;
        bool odd_even_writes_off = false;
        bool chain_four = false;
    };

    struct GraphicsController {
        std::uint8_t index = 0;
        std::uint8_t set_reset = 0;
        std::uint8_t enable_set_reset = 0;
        std::uint8_t color_compare = 0;
        std::uint8_t rotate_count = 0;
        LogicalOp logical_op = LogicalOp::replace;
        std::uint8_t read_map_select = 0;
        std::uint8_t write_mode = 0;
        ReadMode read_mode = ReadMode::plane;
        bool host_odd_even = false;
        bool shift_interleave = false;
        bool shift_256 = false;
        bool graphics_mode = false;
        bool chain_odd_even = false;
        std::uint8_t memory_map = 0;
        std::uint8_t color_dont_care = 0;
        std::uint8_t bit_mask = 0;
    };

    struct AttributeController {
        std::uint8_t index = 0;
        bool palette_to_display = false;  // index bit 5
        FlipFlop flip_flop = FlipFlop::index;
        std::array<std::uint8_t, 16> palette{};
        bool graphics = false;
        bool monochrome = false;
        bool line_graphics = false;
        bool blink = false;
        bool panning_compat = false;
        bool pixel_8bit = false;
        bool p54_select = false;
        std::uint8_t overscan = 0;
        std::uint8_t color_plane_enable = 0;
        std::uint8_t video_status_mux = 0;
        std::uint8_t pixel_panning = 0;
        std::uint8_t color_select = 0;
    };

    struct MiscOutput {
        bool color_addressing = false;
        bool ram_enabled = false;
        std::uint8_t clock_select = 0;
        bool high_page = false;
        bool hsync_negative = false;
        bool vsync_negative = false;
    };

    struct DacEntry {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
    };

    struct Dac {
        std::array<DacEntry, 256> entries{};
        std::uint8_t pel_mask = 0xFF;
        std::uint8_t write_index = 0;
        std::uint8_t read_index = 0;
        int write_component = 0;  // 0 red, 1 green, 2 blue
        int read_component = 0;
        std::array<std::uint8_t, 3> pending{};  // the entry's bytes written so far
        DacState state = DacState::writing;
    };

    // The picture and its timing, from the CRTC, the clocking mode and the
    // dot clock: recomputed at every write that changes one of them.
    struct Timing {
        int char_clocks_total = 5;
        int char_clocks_visible = 1;
        int dots_per_char = 9;
        int lines_total = 2;
        int lines_visible = 1;
        int retrace_start_line = 0;
        int retrace_end_line = 1;
        std::uint32_t dot_clock_hz = 25'175'000;
    };

    // How the CRTC walks video memory for the picture: from the start
    // address, row_step memory addresses per character row of
    // lines_per_row lines; in byte mode a memory address is the plane
    // address, in word mode (the text modes) it is shifted left by one with
    // MA13 or MA15 in bit 0, in double-word mode shifted left by two.
    struct CrtcAddressing {
        // The memory address bits word mode moves into bit 0.
        static constexpr int MA13 = 13;
        static constexpr int MA15 = 15;

        std::uint32_t start_address = 0;
        std::uint32_t row_step = 0;
        int lines_per_row = 1;  // including double scan
        int double_scan_shift = 0;
        bool word_mode = true;
        bool double_word_mode = false;
        int wrap_bit = MA13;

        std::uint32_t plane_address(std::uint32_t memory_address) const
        {
            std::uint32_t a = memory_address;
            if (double_word_mode) {
                a <<= 2;
            } else if (word_mode) {
                a = (a << 1) | ((a >> wrap_bit) & 1);
            }
            return a & (PLANE_BYTES - 1);
        }
    };

    struct Crtc {
        std::uint8_t index = 0;
        std::array<std::uint8_t, CRTC_REGISTER_COUNT> registers{};
        CrtcAddressing addressing;
    };

    // The units' ports, each unit in its own file; a unit with an index
    // register takes both its ports.
    std::uint8_t read_sequencer(std::uint16_t port) const;
    void write_sequencer(std::uint16_t port, std::uint8_t value);
    std::uint8_t read_graphics(std::uint16_t port) const;
    void write_graphics(std::uint16_t port, std::uint8_t value);
    std::uint8_t read_attribute(std::uint16_t port) const;
    void write_attribute(std::uint8_t value);
    std::uint8_t read_dac(std::uint16_t port);
    void write_dac(std::uint16_t port, std::uint8_t value);
    std::uint8_t read_crtc(std::uint16_t port) const;
    void write_crtc(std::uint16_t port, std::uint8_t value);
    void derive_crtc_addressing();
    std::uint8_t read_misc_output() const;
    void write_misc_output(std::uint8_t value);
    std::uint8_t read_input_status_1();

    // Timing helpers (vga_timing.cpp).
    void derive_timing();
    struct BeamPosition {
        int line = 0;
        int char_clock = 0;
    };
    BeamPosition beam_position() const;

    // The unit helpers the scanout uses: a color number through the
    // attribute controller's palette (vga_attribute.cpp), a DAC entry as
    // 8-bit RGB (vga_dac.cpp).
    std::uint8_t attribute_to_dac(std::uint8_t color) const;
    std::uint32_t dac_rgb(std::uint8_t dac_index) const;

    // What the memory path derives at register writes (vga_memory.cpp).
    void derive_memory_path();
    void derive_write_path();
    void derive_direct_path();

    // Memory helpers (vga_memory.cpp): every access the direct path does
    // not take, kept out of line so that a loop of direct accesses holds
    // only the direct path; and the odd/even addressing of text modes.
    [[gnu::noinline]] std::uint8_t read_memory_mapped(std::uint32_t address);
    [[gnu::noinline]] void write_memory_mapped(std::uint32_t address, std::uint8_t value);
    std::uint8_t read_memory_odd_even(std::uint32_t offset);
    void write_memory_odd_even(std::uint32_t offset, std::uint8_t value);
    std::uint32_t write_pipeline(std::uint8_t value) const;
    std::uint8_t read_latched(int plane) const;
    void store(std::uint32_t plane_address, std::uint32_t data, std::uint32_t planes);

    // Scanout helpers (vga_scanout.cpp); kept is the Scanout whose frame
    // it is, if any.
    void scan(Frame& frame, Scanout* kept) const;
    void scan_graphics(Frame& frame, const std::array<std::uint32_t, 16>& rgb_of_color, bool pixels_known,
                       Scanout* kept) const;
    // Whether any of count plane addresses from first was written after
    // the display generation given.
    bool written_since(std::uint32_t first, int count, std::uint64_t generation) const;
    void scan_text(Frame& frame, const std::array<std::uint32_t, 16>& rgb_of_color) const;

    std::vector<std::uint32_t> vram_ = std::vector<std::uint32_t>(PLANE_BYTES, 0);
    std::uint32_t latch_ = 0;

    Sequencer seq_;
    GraphicsController gc_;
    AttributeController atc_;
    MiscOutput misc_;
    Dac dac_;
    Crtc crtc_;
    Timing timing_;
    std::chrono::nanoseconds now_{0};
    mutable std::uint64_t generation_ = 0;
    // 1 while direct writes have changed the planes since the generation was
    // last read.  They stamp their blocks generation_ + 1 rather than count
    // each byte, so that one write does not wait on the last one's count;
    // reading the generation closes it, and a later change opens the next.
    mutable std::uint64_t direct_written_ = 0;
    void close_generation() const
    {
        generation_ += direct_written_;
        direct_written_ = 0;
    }
    // The display generation at the last write into each block of 32 plane
    // addresses: a Scanout's next scanout skips the lines whose blocks are
    // older than its last one.
    static constexpr int DIRTY_BLOCK_SHIFT = 5;
    std::vector<std::uint64_t> block_generation_ = std::vector<std::uint64_t>(PLANE_BYTES >> DIRTY_BLOCK_SHIFT, 0);
    std::uint64_t id_ = 0;  // tells scanouts of different VGAs apart

    // Derived at register writes for the memory path.
    std::uint32_t window_base_ = 0;
    std::uint32_t window_size_ = 0;
    bool odd_even_ = false;  // any of the odd/even controls active
    // Write mode 0 with no rotation, no Set/Reset and "replace": the CPU
    // byte under the Bit Mask, what a program drawing bytes mostly uses.
    bool plain_write_mode_ = false;
    // The direct path, what plain plane accesses take (emulators keep one
    // for memory that behaves like RAM): a read in read mode 0 without
    // odd/even is the Read Map Select plane's byte (and loads the latches);
    // a write in write mode 0 with no rotation, "replace", no Set/Reset on
    // the plane, Bit Mask FFh and a Map Mask of one plane is that byte into
    // that plane.  Any register write that ends the condition ends the path.
    // It covers the 64 KiB at A0000h, where a window that starts there puts
    // plane addresses 0-FFFFh; the rest of a 128 KiB window wraps on the
    // other path.
    struct DirectPath {
        const std::uint32_t* read_cells = nullptr;  // null: reads take the other path
        const std::uint8_t* read_plane = nullptr;   // the plane read, as bytes 4 apart
        std::uint8_t* write_plane = nullptr;        // null: writes take the other path
    };
    static constexpr std::uint32_t DIRECT_BASE = 0xA0000;
    DirectPath direct_;
    std::uint32_t plane_mask32_ = 0;  // Map Mask, one byte per plane
    std::uint32_t set_reset32_ = 0;   // Set/Reset, one byte per plane
    std::uint32_t enable_set_reset32_ = 0;
    std::uint32_t bit_mask32_ = 0;
    std::uint32_t color_compare32_ = 0;
    std::uint32_t color_dont_care32_ = 0;
};

namespace vga_detail {

// A register bit from a field.
constexpr std::uint8_t bit_if(bool set, std::uint8_t bit) { return set ? bit : 0; }

// A byte repeated in each plane's lane, and four bits spread to whole lanes.
constexpr std::uint32_t repeat_in_planes(std::uint8_t byte) { return byte * 0x01010101u; }
constexpr std::uint32_t expand_planes(std::uint8_t four_bits)
{
    std::uint32_t lanes = 0;
    for (int plane = 0; plane < Vga::PLANE_COUNT; ++plane) {
        if ((four_bits >> plane) & 1) {
            lanes |= 0xFFu << (8 * plane);
        }
    }
    return lanes;
}

}  // namespace vga_detail

inline std::uint8_t Vga::read_memory(std::uint32_t address)
{
    const std::uint32_t plane_address = address - DIRECT_BASE;
    if (plane_address < PLANE_BYTES && direct_.read_cells != nullptr) {
        latch_ = direct_.read_cells[plane_address];
        return direct_.read_plane[plane_address * PLANE_COUNT];
    }
    return read_memory_mapped(address);
}

// Read mode 0 gives the latched byte of one plane; read mode 1 gives 1 for
// each pixel whose color, on the planes Color Don't Care selects, matches
// Color Compare.
inline std::uint8_t Vga::read_latched(int plane) const
{
    if (gc_.read_mode == ReadMode::plane) {
        return static_cast<std::uint8_t>(latch_ >> (8 * plane));
    }
    std::uint32_t differ = (latch_ ^ color_compare32_) & color_dont_care32_;
    differ |= differ >> 16;
    differ |= differ >> 8;
    return static_cast<std::uint8_t>(~differ);
}

inline void Vga::write_memory(std::uint32_t address, std::uint8_t value)
{
    const std::uint32_t plane_address = address - DIRECT_BASE;
    if (plane_address < PLANE_BYTES && direct_.write_plane != nullptr) {
        // The byte goes into one plane as it is; only a real change counts.
        std::uint8_t& byte = direct_.write_plane[plane_address * PLANE_COUNT];
        if (byte != value) {
            byte = value;
            block_generation_[plane_address >> DIRTY_BLOCK_SHIFT] = generation_ + 1;
            direct_written_ = 1;
        }
        return;
    }
    write_memory_mapped(address, value);
}

// The write path on the 32-bit latch, all planes at once (IBM write modes):
//   0: CPU byte rotated, Set/Reset where enabled, logical op, Bit Mask;
//   1: the latches as they are (neither logical op nor Bit Mask);
//   2: CPU bits 0-3 each filling its plane, logical op, Bit Mask;
//   3: Set/Reset as data, logical op, Bit Mask ANDed with the rotated byte.
inline std::uint32_t Vga::write_pipeline(std::uint8_t value) const
{
    if (plain_write_mode_) {
        const std::uint32_t data = vga_detail::repeat_in_planes(value);
        return (data & bit_mask32_) | (latch_ & ~bit_mask32_);
    }
    std::uint32_t data = 0;
    std::uint32_t mask = bit_mask32_;
    switch (gc_.write_mode) {
    case 0: {
        const auto rotated = static_cast<std::uint8_t>((value >> gc_.rotate_count) | (value << (8 - gc_.rotate_count)));
        data = (vga_detail::repeat_in_planes(rotated) & ~enable_set_reset32_) | (set_reset32_ & enable_set_reset32_);
        break;
    }
    case 1: return latch_;
    case 2: data = vga_detail::expand_planes(value); break;
    default: {
        const auto rotated = static_cast<std::uint8_t>((value >> gc_.rotate_count) | (value << (8 - gc_.rotate_count)));
        data = set_reset32_;
        mask &= vga_detail::repeat_in_planes(rotated);
        break;
    }
    }
    switch (gc_.logical_op) {
    case LogicalOp::replace: break;
    case LogicalOp::bit_and: data &= latch_; break;
    case LogicalOp::bit_or: data |= latch_; break;
    case LogicalOp::bit_xor: data ^= latch_; break;
    }
    return (data & mask) | (latch_ & ~mask);
}

inline void Vga::store(std::uint32_t plane_address, std::uint32_t data, std::uint32_t planes)
{
    std::uint32_t& cell = vram_[plane_address];
    const std::uint32_t written = (cell & ~planes) | (data & planes);
    close_generation();
    generation_ += written != cell;
    cell = written;
    // A write that changed nothing marks its block too: harmless, and
    // cheaper than a branch.
    block_generation_[plane_address >> DIRTY_BLOCK_SHIFT] = generation_;
}

inline std::uint64_t Vga::display_generation() const
{
    close_generation();
    return generation_;
}

}  // namespace pc
