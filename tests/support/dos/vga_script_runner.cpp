/*
 * Drives the VGA model through its ports and memory window, either from a script or to copy out
 * its state. The script runner decodes one operation at a time and returns the logged reads in
 * script order. The dump puts back the graphics controller registers it changes, but leaves the
 * attribute and DAC indexes where its own reads took them.
 */
#include "tests/support/dos/vga_script_runner.h"

#include <stdexcept>

#include "ibm/vga_registers.h"
#include "tests/support/dos/vga_script.h"

namespace vga_script {

namespace {

constexpr std::uint32_t A000 = 0xA0000;

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::uint8_t byte()
    {
        if (at_ >= bytes_.size()) {
            throw std::invalid_argument("register script ends without END");
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint16_t word()
    {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // order of evaluation; C4 03 must give 03C4h.
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::string run(pc::Vga& vga, std::string_view script)
{
    Reader in(script);
    std::string log;
    for (;;) {
        switch (static_cast<Op>(in.byte())) {
        case Op::end: return log;
        case Op::out_byte: {
            // Taken before the call, since function arguments may be evaluated in either order and
            // the port comes first in the script.
            const std::uint16_t port = in.word();
            vga.write_port(port, in.byte());
            break;
        }
        case Op::out_word: {
            const std::uint16_t port = in.word();
            const std::uint16_t value = in.word();
            // Low byte first, so that an index port is set before its data port: 0205h selects
            // register 05h and writes 02h to it.
            vga.write_port(port, static_cast<std::uint8_t>(value & 0xFF));
            vga.write_port(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
            break;
        }
        case Op::in_logged: log.push_back(static_cast<char>(vga.read_port(in.word()))); break;
        case Op::in_unlogged: vga.read_port(in.word()); break;
        case Op::read_logged: log.push_back(static_cast<char>(vga.read_memory(A000 + in.word()))); break;
        case Op::write: {
            const std::uint16_t offset = in.word();
            vga.write_memory(A000 + offset, in.byte());
            break;
        }
        default: throw std::invalid_argument("unknown operation in register script");
        }
    }
}

Dump dump(pc::Vga& vga)
{
    Dump d;
    const auto gc_read = [&vga](std::uint8_t index) {
        vga.write_port(VGA_GC_INDEX, index);
        return vga.read_port(VGA_GC_DATA);
    };
    const auto gc_write = [&vga](std::uint8_t index, std::uint8_t value) {
        vga.write_port(VGA_GC_INDEX, index);
        vga.write_port(VGA_GC_DATA, value);
    };
    // Must come before gc_read, which overwrites the index.
    const std::uint8_t index = vga.read_port(VGA_GC_INDEX);
    const std::uint8_t read_map = gc_read(GC_READ_MAP_SELECT);
    const std::uint8_t mode = gc_read(GC_GRAPHICS_MODE);
    // In read mode 1 a read returns a color comparison, not the bytes of the selected plane.
    gc_write(GC_GRAPHICS_MODE, mode & ~GC_GRAPHICS_MODE_READ);
    for (std::uint8_t plane = 0; plane < pc::Vga::PLANE_COUNT; ++plane) {
        gc_write(GC_READ_MAP_SELECT, plane);
        for (std::uint32_t offset = 0; offset < pc::Vga::PLANE_BYTES; ++offset) {
            d.planes.push_back(static_cast<char>(vga.read_memory(A000 + offset)));
        }
    }
    gc_write(GC_READ_MAP_SELECT, read_map);
    gc_write(GC_GRAPHICS_MODE, mode);
    // Last of the three, because each gc_write moves the index.
    vga.write_port(VGA_GC_INDEX, index);

    for (std::uint8_t i = 0; i < AC_PALETTE_COUNT; ++i) {
        // Puts the flip-flop back to index; the previous round left it at data, where the next
        // index would be taken as a palette value.
        vga.read_port(VGA_INPUT_STATUS_1);
        vga.write_port(VGA_ATTRIBUTE_INDEX, i);
        d.palette.push_back(static_cast<char>(vga.read_port(VGA_ATTRIBUTE_READ)));
    }
    vga.read_port(VGA_INPUT_STATUS_1);
    // The indexes above had the palette-address bit clear, which cuts the palette off from the
    // display; this sets it again.
    vga.write_port(VGA_ATTRIBUTE_INDEX, AC_PALETTE_ADDRESS_SOURCE);

    // One index is enough, as the DAC moves to the next entry after each third read.
    vga.write_port(VGA_DAC_READ_INDEX, 0);
    for (int i = 0; i < 256 * 3; ++i) {
        d.dac.push_back(static_cast<char>(vga.read_port(VGA_DAC_DATA)));
    }
    return d;
}

}  // namespace vga_script
