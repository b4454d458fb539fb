// The Program Segment Prefix: the 256 bytes DOS puts in front of every
// program it loads, in the first paragraphs of the program's memory block.
// A program finds its command tail and its environment here, and the top
// of its memory; a .COM's RET reaches the INT 20h at offset 0.
#pragma once

#include <stdint.h>

struct [[gnu::packed]] ProgramSegmentPrefix {
    uint8_t int20[2];     // 00h: INT 20h
    uint16_t memory_end;  // 02h: the segment after the program's block
    uint8_t reserved_04[6];
    uint32_t terminate_vector;  // 0Ah: INT 22h, 23h and 24h as they were
    uint32_t break_vector;      // 0Eh
    uint32_t error_vector;      // 12h
    uint16_t parent;            // 16h: the parent's PSP
    uint8_t handle_table[20];   // 18h
    uint16_t environment;       // 2Ch: the environment's segment
    uint8_t reserved_2e[4];
    uint16_t handle_count;          // 32h
    uint32_t handle_table_pointer;  // 34h
    uint8_t reserved_38[24];
    uint8_t dos_call[3];  // 50h: INT 21h, RETF
    uint8_t reserved_53[9];
    uint8_t fcb1[16];     // 5Ch: the first two arguments as FCBs
    uint8_t fcb2[20];     // 6Ch
    uint8_t tail_length;  // 80h: the command tail's length ...
    char tail[127];       // 81h: ... and its bytes, then a carriage return
};
static_assert(sizeof(ProgramSegmentPrefix) == 256, "a PSP has 256 bytes");
