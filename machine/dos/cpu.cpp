// The processor operations and video memory accesses of the sign on a real
// PC: one instruction each.
//
// The code around them is 32-bit code in a 16-bit segment, so every offset
// is a 32-bit register whose upper half is zero.  Video memory is reached
// through FS, loaded with A000h for each access, so that no BIOS or DOS
// call in between can leave it pointing elsewhere; DS and ES stay on the
// program's own segment for the compiled code.

#include "machine/cpu.h"
#include "machine/vga.h"

enum : uint16_t { VIDEO_SEGMENT = 0xA000 };

uint8_t port_read_byte(uint16_t port)
{
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

void port_write_byte(uint16_t port, uint8_t value) { asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port)); }

void port_write_word(uint16_t port, uint16_t value) { asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port)); }

void disable_interrupts() { asm volatile("cli"); }
void enable_interrupts() { asm volatile("sti"); }

uint8_t vga_read_byte(uint16_t offset)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(VIDEO_SEGMENT), "r"((uint32_t)offset));
    return value;
}

void vga_write_byte(uint16_t offset, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovb %1, %%fs:(%2)" : : "r"(VIDEO_SEGMENT), "q"(value), "r"((uint32_t)offset));
}
