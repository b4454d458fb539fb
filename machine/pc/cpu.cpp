// The processor operations and video memory accesses of the sign, carried
// out on the emulated PC's bus.

#include "machine/cpu.h"
#include "machine/vga.h"
#include "pc/pc.h"

namespace {

// Real mode: segment A000h, offset 0 is physical address A0000h.
constexpr std::uint32_t VIDEO_SEGMENT_BASE = 0xA000u << 4;

}  // namespace

uint8_t port_read_byte(uint16_t port) { return pc::plugged_in().in(port); }
void port_write_byte(uint16_t port, uint8_t value) { pc::plugged_in().out(port, value); }
void port_write_word(uint16_t port, uint16_t value) { pc::plugged_in().out_word(port, value); }
void disable_interrupts() { pc::plugged_in().disable_interrupts(); }
void enable_interrupts() { pc::plugged_in().enable_interrupts(); }

uint8_t vga_read_byte(uint16_t offset) { return pc::plugged_in().read_memory(VIDEO_SEGMENT_BASE + offset); }

void vga_write_byte(uint16_t offset, uint8_t value)
{
    pc::plugged_in().write_memory(VIDEO_SEGMENT_BASE + offset, value);
}
