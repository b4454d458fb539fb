// The PC services of the sign as BIOS and DOS interrupt calls.
//
// A BIOS written for 386s may use the 32-bit registers and give back only
// their lower halves, so every general register an interrupt may touch is
// an operand or a clobber of the whole 32-bit register, and EBP, which the
// compiler keeps for itself, is saved around the call.  The segment
// registers are left as they were.

#include "machine/services.h"

enum : uint8_t {
    BIOS_SET_VIDEO_MODE = 0x00,
    BIOS_WAIT = 0x86,
    DOS_DIRECT_CONSOLE = 0x06,
    DOS_WRITE_HANDLE = 0x40,
    DOS_EXIT = 0x4C,
};
enum : uint16_t {
    DOSV_READ_FONT = 0x1800,
    STANDARD_OUTPUT = 1,
};
// INT 21h AH=06h with this in DL reads instead of writing.
enum : uint8_t { DOS_CONSOLE_INPUT = 0xFF };

void set_video_mode(uint8_t mode)
{
    uint32_t eax = (uint32_t)(BIOS_SET_VIDEO_MODE << 8 | mode);
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(eax)
                 :
                 : "ebx", "ecx", "edx", "esi", "edi", "cc", "memory");
}

void read_font_pattern(uint16_t code, uint8_t width, uint8_t height, uint8_t* destination)
{
    uint32_t eax = DOSV_READ_FONT;
    uint32_t ebx = 0;
    uint32_t ecx = code;
    uint32_t edx = (uint32_t)(width << 8 | height);
    uint8_t* esi = destination;
    // ES:SI is the destination, and ES = DS in a .COM program.
    asm volatile("pushl %%ebp\n\tpushw %%es\n\tpushw %%ds\n\tpopw %%es\n\t"
                 "int $0x10\n\t"
                 "popw %%es\n\tpopl %%ebp"
                 : "+a"(eax), "+b"(ebx), "+c"(ecx), "+d"(edx), "+S"(esi)
                 :
                 : "edi", "cc", "memory");
}

void wait_microseconds(uint32_t count)
{
    uint32_t eax = BIOS_WAIT << 8;
    uint32_t ecx = count >> 16;
    uint32_t edx = count & 0xFFFFu;
    asm volatile("pushl %%ebp\n\tint $0x15\n\tpopl %%ebp"
                 : "+a"(eax), "+c"(ecx), "+d"(edx)
                 :
                 : "ebx", "esi", "edi", "cc", "memory");
}

uint8_t poll_keyboard()
{
    uint32_t eax = DOS_DIRECT_CONSOLE << 8;
    uint32_t edx = DOS_CONSOLE_INPUT;
    uint32_t none;
    // ZF set: no character waits.  Every register is taken, so the flag is
    // copied into CL inside the call's own instructions.
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp\n\tsetz %%cl"
                 : "+a"(eax), "+d"(edx), "=c"(none)
                 :
                 : "ebx", "esi", "edi", "cc", "memory");
    return (uint8_t)none ? 0 : (uint8_t)eax;
}

static void write_standard_output(const char* bytes, uint16_t count)
{
    uint32_t eax = DOS_WRITE_HANDLE << 8;
    uint32_t ebx = STANDARD_OUTPUT;
    uint32_t ecx = count;
    const char* edx = bytes;
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(eax), "+b"(ebx), "+c"(ecx), "+d"(edx)
                 :
                 : "esi", "edi", "cc", "memory");
}

// What a DOS C runtime's text-mode stdout does: each LF goes out as CR LF.
void print_text(const char* line)
{
    for (;;) {
        uint16_t count = 0;
        while (line[count] != 0 && line[count] != '\n') {
            ++count;
        }
        // A write of no bytes would cut a file short at its position.
        if (count != 0) {
            write_standard_output(line, count);
        }
        if (line[count] == 0) {
            return;
        }
        write_standard_output("\r\n", 2);
        line += count + 1;
    }
}

void exit_program(uint8_t code)
{
    asm volatile("int $0x21" : : "a"((uint16_t)(DOS_EXIT << 8 | code)));
    __builtin_unreachable();
}
