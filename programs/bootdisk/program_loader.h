// Loading a program as DOS loads one: an environment block, a memory block
// with the PSP at its start, the program's image after the PSP, and the
// registers it starts with.
//
// A file that starts with "MZ" (or "ZM") is an EXE, whatever its name:
// its header says how much of the file is the image, where in the image
// segments must be relocated, how much memory it needs beyond the image,
// and CS:IP and SS:SP.  Any other file is a .COM: an image of one segment
// loaded at offset 100h, started there with CS = DS = ES = SS = the PSP
// and SP at the top of the segment, over a zero word, so that a RET goes
// to the PSP's INT 20h.
#pragma once

#include <stdint.h>

#include "programs/bootdisk/fat12.h"

// The registers a program starts with; dos_entry.asm reads these offsets.
struct ProgramStart {
    uint16_t cs = 0;
    uint16_t ip = 0;
    uint16_t ss = 0;
    uint16_t sp = 0;
    uint16_t psp = 0;  // DS and ES
};

enum class LoadError : uint8_t {
    none,
    too_big,     // not enough memory
    unreadable,  // a sector could not be read
    damaged,     // the file's chain is broken, or its EXE header makes no sense
};

// tail: the command tail, tail_length bytes (at most 126), the separator
// before the first argument included, as DOS passes it.
LoadError load_program(const DirectoryEntry& file, const char* tail, uint8_t tail_length, ProgramStart* start);
