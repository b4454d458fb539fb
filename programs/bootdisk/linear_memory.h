// Memory anywhere in the first megabyte, by linear address: segment × 16 +
// offset.  The kernel's own data lies in its one segment, which the compiled
// code reaches through DS; a program's memory, the interrupt vectors, the
// BIOS data and the memory control blocks are reached through these, which
// load a segment register for each access and put it back.
#pragma once

#include <stdint.h>

enum : uint16_t {
    // The boot sector loads the kernel here and starts it at offset 0
    // (boot_sector.asm); its code, data and stack are all in this segment.
    KERNEL_SEGMENT = 0x0070,
    PARAGRAPH_BYTES = 16,
};

inline uint32_t linear_address(uint16_t segment, uint16_t offset)
{
    return (uint32_t)segment * PARAGRAPH_BYTES + offset;
}

// An object of the kernel's, for the BIOS or a copy to or from elsewhere.
inline uint32_t kernel_address(const void* object)
{
    return linear_address(KERNEL_SEGMENT, (uint16_t)(uintptr_t)object);
}

uint8_t linear_read_byte(uint32_t address);
uint16_t linear_read_word(uint32_t address);
void linear_write_byte(uint32_t address, uint8_t value);
void linear_write_word(uint32_t address, uint16_t value);
// count bytes, in ascending order; the two areas do not overlap.
void linear_copy(uint32_t destination, uint32_t source, uint16_t count);
