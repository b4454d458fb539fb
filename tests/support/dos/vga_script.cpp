// The register sequences compared with the VGAs of the DOS PCs.  Each write case works
// on a cell (one plane address) of its own, so that the planes dumped at the
// end keep every case's result as well as the reads logged on the way.
#include "tests/support/dos/vga_script.h"

#include <array>
#include <cstdio>

#include "ibm/vga_registers.h"

namespace vga_script {

namespace {

using Planes = std::array<std::uint8_t, 4>;

std::string hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

class Builder {
public:
    Script script;

    void out(std::uint16_t port, std::uint8_t value)
    {
        op(Op::out_byte);
        word(port);
        script.bytes.push_back(static_cast<char>(value));
    }
    void out_word(std::uint16_t port, std::uint16_t value)
    {
        op(Op::out_word);
        word(port);
        word(value);
    }
    void in(std::uint16_t port, const std::string& name)
    {
        op(Op::in_logged);
        word(port);
        script.log_names.push_back(name);
    }
    void in_unlogged(std::uint16_t port)
    {
        op(Op::in_unlogged);
        word(port);
    }
    void read(std::uint16_t offset, const std::string& name)
    {
        op(Op::read_logged);
        word(offset);
        script.log_names.push_back(name);
    }
    void write(std::uint16_t offset, std::uint8_t value)
    {
        op(Op::write);
        word(offset);
        script.bytes.push_back(static_cast<char>(value));
    }

    // Index and data in one 16-bit OUT, as programs usually write them.
    void gc(std::uint8_t index, std::uint8_t value)
    {
        out_word(VGA_GC_INDEX, static_cast<std::uint16_t>(index | value << 8));
    }
    void seq(std::uint8_t index, std::uint8_t value)
    {
        out_word(VGA_SEQUENCER_INDEX, static_cast<std::uint16_t>(index | value << 8));
    }

    // Write mode 0, CPU data as it is, every plane.
    void plain()
    {
        gc(GC_SET_RESET, 0x00);
        gc(GC_ENABLE_SET_RESET, 0x00);
        gc(GC_DATA_ROTATE, 0x00);
        gc(GC_GRAPHICS_MODE, 0x00);
        gc(GC_BIT_MASK, 0xFF);
        seq(SEQ_MAP_MASK, SEQ_MAP_MASK_ALL_PLANES);
    }
    void put_cell(std::uint16_t offset, const Planes& planes)
    {
        plain();
        for (int plane = 0; plane < 4; ++plane) {
            seq(SEQ_MAP_MASK, static_cast<std::uint8_t>(1 << plane));
            write(offset, planes[plane]);
        }
        seq(SEQ_MAP_MASK, SEQ_MAP_MASK_ALL_PLANES);
    }
    // Read mode 0 through each Read Map Select.
    void read_cell(std::uint16_t offset, const std::string& name)
    {
        plain();
        for (std::uint8_t plane = 0; plane < 4; ++plane) {
            gc(GC_READ_MAP_SELECT, plane);
            read(offset, name + ": plane " + std::to_string(plane));
        }
    }
    std::uint16_t next_cell(const std::string& name)
    {
        script.cell_names.push_back(name);
        return static_cast<std::uint16_t>(script.cell_names.size() - 1);
    }

private:
    void op(Op o) { script.bytes.push_back(static_cast<char>(o)); }
    void word(std::uint16_t value)
    {
        script.bytes.push_back(static_cast<char>(value & 0xFF));
        script.bytes.push_back(static_cast<char>(value >> 8));
    }
};

constexpr std::uint8_t BIT_MASKS[] = {0xFF, 0x5A, 0x0F, 0xF0, 0x81, 0x3C, 0x00, 0xE7};
constexpr std::uint8_t MAP_MASKS[] = {0x0F, 0x05, 0x0A, 0x0E, 0x01, 0x0B, 0x07, 0x0D};
constexpr const char* LOGICAL_OPS[] = {"replace", "and", "or", "xor"};

Planes latch_pattern(int n)
{
    return {static_cast<std::uint8_t>(0x0F ^ (n * 0x11)), static_cast<std::uint8_t>(0x33 + n * 7),
            static_cast<std::uint8_t>(0x55 ^ (n << 1)), static_cast<std::uint8_t>(0xC6 - n * 3)};
}

// One write: the cell filled and read (loading the latches), the registers
// set, one CPU byte written, the cell read back plane by plane.
struct WriteCase {
    std::uint8_t write_mode;
    std::uint8_t data_rotate;
    std::uint8_t set_reset;
    std::uint8_t enable_set_reset;
    std::uint8_t bit_mask;
    std::uint8_t map_mask;
    std::uint8_t cpu;
};

void write_case(Builder& b, const WriteCase& c, int n)
{
    const std::string name = "write mode " + std::to_string(c.write_mode) + " rotate " +
                             std::to_string(c.data_rotate & GC_DATA_ROTATE_COUNT) + " " +
                             LOGICAL_OPS[c.data_rotate >> GC_DATA_ROTATE_FUNCTION_SHIFT] + " set/reset " +
                             hex(c.set_reset) + " enable " + hex(c.enable_set_reset) + " bit mask " + hex(c.bit_mask) +
                             " map mask " + hex(c.map_mask) + " cpu " + hex(c.cpu);
    const std::uint16_t cell = b.next_cell(name);
    b.put_cell(cell, latch_pattern(n));
    b.gc(GC_READ_MAP_SELECT, static_cast<std::uint8_t>(n & 3));
    b.read(cell, "latching read before " + name);
    b.gc(GC_SET_RESET, c.set_reset);
    b.gc(GC_ENABLE_SET_RESET, c.enable_set_reset);
    b.gc(GC_DATA_ROTATE, c.data_rotate);
    b.gc(GC_BIT_MASK, c.bit_mask);
    b.gc(GC_GRAPHICS_MODE, c.write_mode);
    b.seq(SEQ_MAP_MASK, c.map_mask);
    b.write(cell, c.cpu);
    b.read_cell(cell, name);
}

void write_modes(Builder& b)
{
    int n = 0;
    const auto next = [&n] { return n++; };
    const std::pair<std::uint8_t, std::uint8_t> set_resets[] = {{0x00, 0x00}, {0x05, 0x0F}, {0x0C, 0x06}};
    for (const auto& [set_reset, enable] : set_resets) {
        for (std::uint8_t function = 0; function < 4; ++function) {
            for (std::uint8_t rotate = 0; rotate < 8; ++rotate) {
                const int i = next();
                write_case(b,
                           {0, static_cast<std::uint8_t>(function << GC_DATA_ROTATE_FUNCTION_SHIFT | rotate), set_reset,
                            enable, BIT_MASKS[i % 8], MAP_MASKS[(i / 8 + i) % 8],
                            static_cast<std::uint8_t>(0xB4 ^ (i * 0x25))},
                           i);
            }
        }
    }
    // Write mode 1 ignores the CPU byte, the Bit Mask and the logical
    // operation: the latches go out under the Map Mask.
    for (std::uint8_t i = 0; i < 8; ++i) {
        write_case(b,
                   {1, static_cast<std::uint8_t>(i << 2), 0x0A, 0x0F, BIT_MASKS[i], MAP_MASKS[i],
                    static_cast<std::uint8_t>(0x3C + i)},
                   next());
    }
    // Write mode 2: CPU bits 0-3 fill their planes; rotation and Enable
    // Set/Reset do not apply.
    for (std::uint8_t function = 0; function < 4; ++function) {
        for (std::uint8_t k = 0; k < 4; ++k) {
            const std::uint8_t cpu = static_cast<std::uint8_t>(0xF0 | (k * 5 + function * 3));
            write_case(b,
                       {2, static_cast<std::uint8_t>(function << GC_DATA_ROTATE_FUNCTION_SHIFT | (k + 1)), 0x09, 0x0F,
                        BIT_MASKS[k * 2 + 1], MAP_MASKS[k + function], cpu},
                       next());
        }
    }
    // Write mode 3: Set/Reset as the data, the rotated CPU byte ANDed into
    // the Bit Mask; Enable Set/Reset does not apply.
    for (std::uint8_t function = 0; function < 4; ++function) {
        for (std::uint8_t rotate = 0; rotate < 8; ++rotate) {
            const int i = next();
            write_case(b,
                       {3, static_cast<std::uint8_t>(function << GC_DATA_ROTATE_FUNCTION_SHIFT | rotate),
                        static_cast<std::uint8_t>(i & 0x0F), 0x05, BIT_MASKS[(i + 3) % 8], MAP_MASKS[i % 8],
                        static_cast<std::uint8_t>(0x96 ^ (i * 0x13))},
                       i);
        }
    }
}

// The latches hold what the last read loaded: writes do not change them,
// and a read in read mode 1 loads them too.
void latches(Builder& b)
{
    const std::uint16_t source = b.next_cell("latches: the source");
    const std::uint16_t other = b.next_cell("latches: a write between");
    const std::uint16_t copy = b.next_cell("latches kept across a write");
    b.put_cell(source, {0x12, 0x34, 0x56, 0x78});
    b.read(source, "latches: read of the source");
    b.write(other, 0x9A);
    b.gc(GC_GRAPHICS_MODE, 1);
    b.write(copy, 0x00);
    b.read_cell(copy, "latches kept across a write");

    const std::uint16_t copy_after_compare = b.next_cell("latches loaded by a read mode 1 read");
    b.put_cell(source, {0xA1, 0xB2, 0xC3, 0xD4});
    b.gc(GC_GRAPHICS_MODE, GC_GRAPHICS_MODE_READ);
    b.read(source, "latches: read mode 1 read");
    b.gc(GC_GRAPHICS_MODE, GC_GRAPHICS_MODE_READ | 1);
    b.write(copy_after_compare, 0x00);
    b.read_cell(copy_after_compare, "latches loaded by a read mode 1 read");
}

void read_mode_1(Builder& b)
{
    const std::uint16_t cell = b.next_cell("read mode 1");
    b.put_cell(cell, {0x0F, 0x33, 0x55, 0xC6});
    b.gc(GC_GRAPHICS_MODE, GC_GRAPHICS_MODE_READ);
    for (std::uint8_t compare = 0; compare < 16; ++compare) {
        for (std::uint8_t dont_care = 0; dont_care < 16; ++dont_care) {
            b.gc(GC_COLOR_COMPARE, compare);
            b.gc(GC_COLOR_DONT_CARE, dont_care);
            b.read(cell, "read mode 1 color compare " + hex(compare) + " color don't care " + hex(dont_care));
        }
    }
    b.gc(GC_COLOR_COMPARE, 0x00);
    b.gc(GC_COLOR_DONT_CARE, 0x0F);
    b.gc(GC_GRAPHICS_MODE, 0x00);
}

// What each register gives back of what was written.
void register_read_back(Builder& b)
{
    for (std::uint8_t index = GC_SET_RESET; index <= GC_BIT_MASK; ++index) {
        for (std::uint8_t value : {0xFF, 0x5A}) {
            b.gc(index, value);
            b.in(VGA_GC_INDEX, "graphics index read back " + hex(index));
            b.in(VGA_GC_DATA, "graphics register " + hex(index) + " after " + hex(value));
        }
    }
    b.gc(GC_MISCELLANEOUS, 0x05);
    b.gc(GC_COLOR_DONT_CARE, 0x0F);
    b.plain();
    const std::pair<std::uint8_t, std::uint8_t> sequencer[] = {
        {SEQ_CLOCKING_MODE, 0x01}, {SEQ_MAP_MASK, 0x0F}, {SEQ_CHARACTER_MAP_SELECT, 0x00}, {SEQ_MEMORY_MODE, 0x06}};
    for (const auto& [index, mode_value] : sequencer) {
        for (std::uint8_t value : {0xFF, 0x5A}) {
            b.seq(index, value);
            b.in(VGA_SEQUENCER_INDEX, "sequencer index read back " + hex(index));
            b.in(VGA_SEQUENCER_DATA, "sequencer register " + hex(index) + " after " + hex(value));
        }
        b.seq(index, mode_value);
    }
}

// The index ports, the DAC's pixel mask, and the CRTC's write protection:
// while Vertical Retrace End bit 7 is set, registers 00h-07h keep their
// values, but for the line compare bit of the overflow register.
void index_ports_and_crtc(Builder& b)
{
    for (std::uint16_t port : {VGA_SEQUENCER_INDEX, VGA_GC_INDEX, VGA_CRTC_INDEX}) {
        b.out(port, 0xFF);
        b.in(port, "index port " + hex(port) + " after FF");
    }
    b.out(VGA_DAC_PEL_MASK, 0x5A);
    b.in(VGA_DAC_PEL_MASK, "DAC pixel mask after 5A");
    b.out(VGA_DAC_PEL_MASK, 0xFF);

    const auto crtc = [&b](std::uint8_t index, std::uint8_t value) {
        b.out_word(VGA_CRTC_INDEX, static_cast<std::uint16_t>(index | value << 8));
    };
    const auto read_crtc = [&b](std::uint8_t index, const std::string& name) {
        b.out(VGA_CRTC_INDEX, index);
        b.in(VGA_CRTC_DATA, name);
    };
    read_crtc(CRTC_VERTICAL_RETRACE_END, "CRTC vertical retrace end after the mode set");
    crtc(CRTC_END_HORIZONTAL_DISPLAY, 0x27);
    crtc(CRTC_OVERFLOW, 0xC1);
    crtc(CRTC_OFFSET, 0x14);
    read_crtc(CRTC_END_HORIZONTAL_DISPLAY, "CRTC horizontal display end written while locked");
    read_crtc(CRTC_OVERFLOW, "CRTC overflow written while locked");
    read_crtc(CRTC_OFFSET, "CRTC offset written while locked");
    crtc(CRTC_VERTICAL_RETRACE_END, 0x0C);
    crtc(CRTC_END_HORIZONTAL_DISPLAY, 0x27);
    read_crtc(CRTC_END_HORIZONTAL_DISPLAY, "CRTC horizontal display end written unlocked");
    crtc(CRTC_END_HORIZONTAL_DISPLAY, 0x4F);
    crtc(CRTC_OVERFLOW, 0x3E);
    crtc(CRTC_OFFSET, 0x28);
    crtc(CRTC_VERTICAL_RETRACE_END, 0x8C);
}

// The attribute controller's one port: index and data alternate, a read of
// input status 1 puts the flip-flop back to index, a read of 3C1h leaves it,
// and palette writes count only with the palette-address bit clear.
void attribute_controller(Builder& b)
{
    b.in_unlogged(VGA_INPUT_STATUS_1);
    b.out(VGA_ATTRIBUTE_INDEX, 0x01);
    b.out(VGA_ATTRIBUTE_INDEX, 0x2A);
    b.out(VGA_ATTRIBUTE_INDEX, 0x02);
    b.out(VGA_ATTRIBUTE_INDEX, 0xD5);  // bits 6-7 are not used
    b.in(VGA_ATTRIBUTE_INDEX, "attribute index read back after two pairs");
    b.out(VGA_ATTRIBUTE_INDEX, 0x04);
    b.in(VGA_ATTRIBUTE_READ, "attribute palette 04 read");
    b.in(VGA_ATTRIBUTE_READ, "attribute palette 04 read again");
    b.out(VGA_ATTRIBUTE_INDEX, 0x17);  // data: the reads of 3C1h left the flip-flop at data
    b.in_unlogged(VGA_INPUT_STATUS_1);
    b.out(VGA_ATTRIBUTE_INDEX, 0x05);
    b.in_unlogged(VGA_INPUT_STATUS_1);  // back to index before the data
    b.out(VGA_ATTRIBUTE_INDEX, 0x06);
    b.out(VGA_ATTRIBUTE_INDEX, 0x1B);  // so this is palette 06's data
    for (std::uint8_t index = 0; index < 8; ++index) {
        b.in_unlogged(VGA_INPUT_STATUS_1);
        b.out(VGA_ATTRIBUTE_INDEX, index);
        b.in(VGA_ATTRIBUTE_READ, "attribute palette " + hex(index) + " after the flip-flop sequence");
    }
    b.in_unlogged(VGA_INPUT_STATUS_1);
    b.out(VGA_ATTRIBUTE_INDEX, 0x02);
    b.out(VGA_ATTRIBUTE_INDEX, 0x15);
    // With bit 5 set the palette feeds the display: its registers keep
    // their values, while the other attribute registers take writes.
    b.in_unlogged(VGA_INPUT_STATUS_1);
    b.out(VGA_ATTRIBUTE_INDEX, 0x23);
    b.out(VGA_ATTRIBUTE_INDEX, 0x3F);
    b.in(VGA_ATTRIBUTE_INDEX, "attribute index read back with the palette-address bit");
    b.out(VGA_ATTRIBUTE_INDEX, 0x20 | AC_OVERSCAN_COLOR);
    b.out(VGA_ATTRIBUTE_INDEX, 0x09);
    b.in(VGA_ATTRIBUTE_INDEX, "attribute index read back after an overscan write");
    b.in_unlogged(VGA_INPUT_STATUS_1);
    b.out(VGA_ATTRIBUTE_INDEX, 0x03);
    b.in(VGA_ATTRIBUTE_READ, "attribute palette 03 after a write with the palette-address bit set");
    b.in_unlogged(VGA_INPUT_STATUS_1);
    b.out(VGA_ATTRIBUTE_INDEX, AC_OVERSCAN_COLOR);
    b.in(VGA_ATTRIBUTE_READ, "attribute overscan written with the palette-address bit set");
    b.out(VGA_ATTRIBUTE_INDEX, 0x00);  // the flip-flop is at data: overscan back to 00h
    b.in_unlogged(VGA_INPUT_STATUS_1);
    b.out(VGA_ATTRIBUTE_INDEX, AC_PALETTE_ADDRESS_SOURCE);
    b.in_unlogged(VGA_INPUT_STATUS_1);
}

// The DAC: the write index advances after each third byte and wraps at 256;
// 3C7h sets the read index; 3C9h reads advance the same way.
void dac(Builder& b)
{
    b.out(VGA_DAC_WRITE_INDEX, 0x10);
    for (std::uint8_t v : {0x01, 0x02, 0x03, 0x3D, 0x3E, 0xFF}) {
        b.out(VGA_DAC_DATA, v);
    }
    b.in(VGA_DAC_WRITE_INDEX, "DAC write index after two entries");
    b.in(VGA_DAC_READ_INDEX, "DAC state while writing");
    b.out(VGA_DAC_READ_INDEX, 0x10);
    for (int i = 0; i < 6; ++i) {
        b.in(VGA_DAC_DATA, "DAC entries 10-11 read back, byte " + std::to_string(i));
    }
    b.in(VGA_DAC_READ_INDEX, "DAC state while reading");
    b.in(VGA_DAC_WRITE_INDEX, "DAC write index read while reading");
    b.out(VGA_DAC_WRITE_INDEX, 0xFF);
    for (std::uint8_t v : {0x21, 0x22, 0x23, 0x24, 0x25, 0x26}) {
        b.out(VGA_DAC_DATA, v);
    }
    b.in(VGA_DAC_WRITE_INDEX, "DAC write index wrapped past FF");
    b.out(VGA_DAC_READ_INDEX, 0xFF);
    for (int i = 0; i < 6; ++i) {
        b.in(VGA_DAC_DATA, "DAC entries FF and 00 read back, byte " + std::to_string(i));
    }
    // Two bytes of an entry, then a read of it: the IBM DAC writes an entry
    // only once its third byte has come.
    b.out(VGA_DAC_WRITE_INDEX, 0x20);
    b.out(VGA_DAC_DATA, 0x11);
    b.out(VGA_DAC_DATA, 0x12);
    b.out(VGA_DAC_READ_INDEX, 0x20);
    for (int i = 0; i < 3; ++i) {
        b.in(VGA_DAC_DATA, "DAC entry 20 after two of its bytes, byte " + std::to_string(i));
    }
    b.out(VGA_DAC_WRITE_INDEX, 0x20);
    for (std::uint8_t v : {0x11, 0x12, 0x13}) {
        b.out(VGA_DAC_DATA, v);
    }
}

}  // namespace

Script comparison_script()
{
    Builder b;
    // The whole DAC through one auto-incrementing run, so that what each
    // BIOS left there does not matter; values above 3Fh keep their low six
    // bits.
    b.out(VGA_DAC_WRITE_INDEX, 0x00);
    for (int i = 0; i < 256 * 3; ++i) {
        b.out(VGA_DAC_DATA, static_cast<std::uint8_t>(i * 37 + 11));
    }
    write_modes(b);
    latches(b);
    read_mode_1(b);
    register_read_back(b);
    index_ports_and_crtc(b);
    attribute_controller(b);
    dac(b);
    b.plain();
    b.gc(GC_READ_MAP_SELECT, 0x00);
    b.script.bytes.push_back(static_cast<char>(Op::end));
    return b.script;
}

}  // namespace vga_script
