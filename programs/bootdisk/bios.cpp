// The BIOS services as interrupt calls.
//
// A BIOS written for 386s may use the 32-bit registers and give back only
// their lower halves, and a resident program hooked in front of it may
// change them (tests/dosbox/clobber.asm does, on purpose), so every general
// register an interrupt may touch is an operand or a clobber of the whole
// 32-bit register, and EBP, which the compiler keeps for itself, is saved
// around the call.

#include "programs/bootdisk/bios.h"

#include "programs/bootdisk/linear_memory.h"

enum : uint8_t {
    BIOS_SET_VIDEO_MODE = 0x00,
    BIOS_TELETYPE = 0x0E,
    BIOS_READ_KEY = 0x10,
    BIOS_KEY_WAITING = 0x11,
    BIOS_DISK_RESET = 0x00,
    BIOS_DISK_READ = 0x02,
    // Teletype output: page 0, and light grey where a graphics mode needs a
    // colour.
    TELETYPE_PAGE_AND_COLOR = 0x07,
    // The keyboard controller's command that pulses the processor's reset
    // line, and its command port.
    KEYBOARD_CONTROLLER_RESET = 0xFE,
};
enum : uint16_t {
    KEYBOARD_CONTROLLER_COMMAND = 0x64,
    // The BIOS data area's word that a warm start looks at: 1234h skips the
    // memory test.
    BDA_RESET_FLAG = 0x0472,
    WARM_START = 0x1234,
};

void bios_set_video_mode(uint8_t mode)
{
    uint32_t eax = (uint32_t)(BIOS_SET_VIDEO_MODE << 8 | mode);
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(eax)
                 :
                 : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
}

void bios_teletype(uint8_t character)
{
    uint32_t eax = (uint32_t)(BIOS_TELETYPE << 8 | character);
    uint32_t ebx = TELETYPE_PAGE_AND_COLOR;
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(eax), "+b"(ebx)
                 :
                 : "ecx", "edx", "esi", "edi", "cc", "memory");
}

bool bios_key_waiting()
{
    uint32_t eax = BIOS_KEY_WAITING << 8;
    uint32_t none;
    // ZF set: no key.  Every register is taken, so the flag is copied into
    // CL inside the call's own instructions.
    asm volatile("pushl %%ebp\n\tint $0x16\n\tpopl %%ebp\n\tsetz %%cl"
                 : "+a"(eax), "=c"(none)
                 :
                 : "ebx", "edx", "esi", "edi", "cc", "memory");
    return !(uint8_t)none;
}

uint16_t bios_read_key()
{
    uint32_t eax = BIOS_READ_KEY << 8;
    asm volatile("pushl %%ebp\n\tint $0x16\n\tpopl %%ebp"
                 : "+a"(eax)
                 :
                 : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
    return (uint16_t)eax;
}

uint16_t bios_memory_kib()
{
    uint32_t eax;
    asm volatile("pushl %%ebp\n\tint $0x12\n\tpopl %%ebp"
                 : "=a"(eax)
                 :
                 : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
    return (uint16_t)eax;
}

bool bios_read_sectors(uint8_t drive, uint16_t cylinder, uint8_t head, uint8_t sector, uint8_t count,
                       uint32_t destination)
{
    uint32_t eax = (uint32_t)(BIOS_DISK_READ << 8 | count);
    uint32_t ebx = destination & (PARAGRAPH_BYTES - 1);
    // CH: the cylinder's low 8 bits; CL: its bits 8 and 9 in bits 6 and 7,
    // the sector number in bits 0 to 5.
    uint32_t ecx = (uint32_t)((cylinder & 0xFF) << 8 | (cylinder >> 2 & 0xC0) | sector);
    uint32_t edx = (uint32_t)(head << 8 | drive);
    uint32_t es = destination >> 4;
    uint32_t failed;
    asm volatile("pushl %%ebp\n\tpushw %%es\n\tmovw %%si, %%es\n\t"
                 "int $0x13\n\t"
                 "popw %%es\n\tpopl %%ebp\n\tsbbl %%edi, %%edi"
                 : "+a"(eax), "+b"(ebx), "+c"(ecx), "+d"(edx), "+S"(es), "=D"(failed)
                 :
                 : "cc", "memory");
    return failed == 0;
}

void bios_reset_disk(uint8_t drive)
{
    uint32_t eax = BIOS_DISK_RESET << 8;
    uint32_t edx = drive;
    asm volatile("pushl %%ebp\n\tint $0x13\n\tpopl %%ebp"
                 : "+a"(eax), "+d"(edx)
                 :
                 : "ebx", "ecx", "esi", "edi", "cc", "memory");
}

void bios_restart()
{
    linear_write_word(BDA_RESET_FLAG, WARM_START);
    asm volatile("outb %b0, %w1" : : "a"((uint8_t)KEYBOARD_CONTROLLER_RESET), "Nd"(KEYBOARD_CONTROLLER_COMMAND));
    for (;;) {
        asm volatile("hlt");
    }
}
