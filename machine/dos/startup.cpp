// The start-up of a .COM program: what a DOS C runtime does before main.
//
// DOS enters at offset 100h with CS = DS = ES = SS = the Program Segment
// Prefix, and leaves the memory after the file as it found it.  The start-up
// puts the stack above the BSS with the upper half of ESP zero, since the
// compiled code addresses its stack through all 32 bits; clears the BSS;
// splits the command tail; and ends the program with main's return value.

#include <stdint.h>

#include "machine/dos/command_tail.h"
#include "machine/services.h"

int main(int argc, char* argv[]);

extern "C" [[noreturn]] void start_program();

asm(R"(
    .section .text.entry, "ax", @progbits
    .globl _start
_start:
    movl $__stack_top, %esp
    cld
    movl $__bss_start, %edi
    movl $__bss_end, %ecx
    subl %edi, %ecx
    xorl %eax, %eax
    rep stosb
    calll start_program
)");

// The PSP's copy of the command tail: its length, then the text, ended by a
// carriage return that the length does not count.
enum : uint16_t {
    PSP_TAIL_LENGTH = 0x80,
    PSP_TAIL_TEXT = 0x81,
};

// The tail is copied out, since the same PSP bytes are the default disk
// transfer area that DOS file searches overwrite.
static char tail[COMMAND_TAIL_BYTES + 1];
static char* arguments[1 + MAX_ARGUMENTS + 1];
// argv[0]: DOS 3 and later keep the program's path after its environment,
// DOS 2 keeps none, and no program here needs it.
static char program_name[] = "";

extern "C" void start_program()
{
    uint8_t length = *(const volatile uint8_t*)PSP_TAIL_LENGTH;
    if (length > COMMAND_TAIL_BYTES) {
        length = COMMAND_TAIL_BYTES;
    }
    const volatile char* text = (const volatile char*)PSP_TAIL_TEXT;
    for (uint8_t i = 0; i < length; ++i) {
        tail[i] = text[i];
    }

    arguments[0] = program_name;
    uint8_t count = split_command_tail(tail, length, arguments + 1);
    exit_program((uint8_t)main(1 + count, arguments));
}
