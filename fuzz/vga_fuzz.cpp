// The VGA device driven by any sequence of port reads and writes, memory
// reads and writes and passing time, as a program on the PC could: no fault,
// and every scanout, into a frame kept bare and into one kept by a Scanout,
// a picture no larger than the registers can ask for, its buffers sized to
// it.
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "pc/vga/frame.h"
#include "pc/vga/scanout.h"
#include "pc/vga/vga.h"

namespace {

// Ports 3B0h-3DFh are the VGA's; the rest of the range still goes in.
constexpr std::uint16_t VGA_PORTS_FIRST = 0x3B0;
constexpr std::uint16_t VGA_PORTS_COUNT = 0x30;
constexpr std::uint32_t VIDEO_MEMORY_FIRST = 0xA0000;
constexpr std::uint32_t VIDEO_MEMORY_BYTES = 0x20000;

// The largest picture the registers can ask for: Horizontal Display End is
// 8 bits (256 character clocks of up to 9 dots), Vertical Display End 10 bits.
constexpr int LARGEST_WIDTH = 256 * 9;
constexpr int LARGEST_HEIGHT = 1024;

// Most ports chosen are the VGA's, a few anywhere.
std::uint16_t port(ravik_fuzz::FuzzInput& input)
{
    const std::uint8_t choice = input.byte();
    if (choice == 0xFF) {
        return input.word();
    }
    return static_cast<std::uint16_t>(VGA_PORTS_FIRST + choice % VGA_PORTS_COUNT);
}

std::uint32_t address(ravik_fuzz::FuzzInput& input)
{
    const std::uint32_t offset = static_cast<std::uint32_t>(input.word()) | (input.byte() & 1u) << 16;
    return VIDEO_MEMORY_FIRST + offset % VIDEO_MEMORY_BYTES;
}

void check(const pc::Frame& frame)
{
    const auto pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    if (frame.width <= 0 || frame.height <= 0 || frame.width > LARGEST_WIDTH || frame.height > LARGEST_HEIGHT ||
        frame.rgb.size() != pixels || frame.colors.size() != pixels ||
        frame.row_changed.size() != static_cast<std::size_t>(frame.height)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ravik_fuzz::FuzzInput input(data, size);
    pc::Vga vga;
    pc::Frame frame;
    pc::Scanout scanout;
    std::chrono::nanoseconds now{0};
    while (!input.empty()) {
        switch (input.byte() % 6) {
        case 0: {
            const std::uint16_t p = port(input);
            vga.write_port(p, input.byte());
            break;
        }
        case 1:
            vga.set_time(now);
            vga.read_port(port(input));
            break;
        case 2: {
            const std::uint32_t a = address(input);
            vga.write_memory(a, input.byte());
            break;
        }
        case 3: vga.read_memory(address(input)); break;
        case 4: now += std::chrono::microseconds(input.word()); break;
        case 5:
            vga.scanout(frame);
            check(frame);
            vga.scanout(scanout);
            check(scanout.frame());
            break;
        }
    }
    vga.scanout(frame);
    check(frame);
    vga.scanout(scanout);
    check(scanout.frame());
    return 0;
}
