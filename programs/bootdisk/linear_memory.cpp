// Each access names its byte by the segment that starts in the same
// paragraph and an offset below 16, so that up to 64 KiB from there lie in
// that segment.  FS serves the single accesses; the copy takes DS and ES
// for the string instruction and puts them back, since the compiled code
// relies on DS = ES = the kernel's segment.

#include "programs/bootdisk/linear_memory.h"

static uint16_t segment_of(uint32_t address) { return (uint16_t)(address >> 4); }
static uint32_t offset_of(uint32_t address) { return address & (PARAGRAPH_BYTES - 1); }

uint8_t linear_read_byte(uint32_t address)
{
    uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(segment_of(address)), "r"(offset_of(address))
                 : "memory");
    return value;
}

uint16_t linear_read_word(uint32_t address)
{
    uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(segment_of(address)), "r"(offset_of(address))
                 : "memory");
    return value;
}

void linear_write_byte(uint32_t address, uint8_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovb %1, %%fs:(%2)"
                 :
                 : "r"(segment_of(address)), "q"(value), "r"(offset_of(address))
                 : "memory");
}

void linear_write_word(uint32_t address, uint16_t value)
{
    asm volatile("movw %w0, %%fs\n\tmovw %1, %%fs:(%2)"
                 :
                 : "r"(segment_of(address)), "r"(value), "r"(offset_of(address))
                 : "memory");
}

void linear_copy(uint32_t destination, uint32_t source, uint16_t count)
{
    uint32_t si = offset_of(source);
    uint32_t di = offset_of(destination);
    uint32_t cx = count;
    asm volatile("pushw %%ds\n\tpushw %%es\n\t"
                 "movw %w3, %%ds\n\tmovw %w4, %%es\n\t"
                 "rep movsb\n\t"
                 "popw %%es\n\tpopw %%ds"
                 : "+S"(si), "+D"(di), "+c"(cx)
                 : "r"(segment_of(source)), "r"(segment_of(destination))
                 : "memory");
}
