// The programs of the start file, run one at a time, and how they end:
// each INT 21h AH=4Ch (or AH=00h, or INT 20h) and AH=31h comes back here,
// to the start file's reader that started the program.
#pragma once

#include <stdint.h>

#include "programs/bootdisk/fat12.h"
#include "programs/bootdisk/program_loader.h"

// How a program ended, as INT 21h AH=4Dh would tell it.
enum : uint8_t {
    ENDED_NORMALLY = 0,
    STAYED_RESIDENT = 3,
};

// Loads the program and runs it to its end.
LoadError run_program(const DirectoryEntry& file, const char* tail, uint8_t tail_length);

// The PSP segment of the program running, which owns what it allocates
// and opens.
uint16_t running_program();

// The program ends: its handles closed, its memory freed.
[[noreturn]] void end_program(uint8_t code);
// The program ends and its first `paragraphs`, from its PSP on, stay.
[[noreturn]] void stay_resident(uint16_t paragraphs, uint8_t code);
