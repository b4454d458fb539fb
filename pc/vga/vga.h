// IBM VGA device model: the sequencer, graphics controller, attribute
// controller, DAC and input status ports, four 64 KiB planes with their
// latches, and scanout of the picture.
//
// (Interface fixed for the rest of the PC; the private part is the model's.)
#pragma once

#include <chrono>
#include <cstdint>

#include "pc/vga/frame.h"

namespace pc {

class Vga {
public:
    Vga();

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
    // marks the rows that differ from what frame held before.
    void scanout(Frame& frame) const;
};

}  // namespace pc
