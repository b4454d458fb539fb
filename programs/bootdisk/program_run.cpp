#include "programs/bootdisk/program_run.h"

#include "programs/bootdisk/dos_names.h"
#include "programs/bootdisk/file_handles.h"
#include "programs/bootdisk/host_port.h"
#include "programs/bootdisk/memory_blocks.h"

// dos_entry.asm: starts the program on its own stack, and comes back from
// it with AH how it ended and AL its exit code, once return_to_kernel()
// has been called on its behalf.
extern "C" uint32_t run_program_at(const ProgramStart* start);
extern "C" [[noreturn]] void return_to_kernel(uint32_t ending);

// DOS keeps at least this much of a resident program: its PSP and a little.
enum : uint16_t { LEAST_RESIDENT_PARAGRAPHS = 6 };

static uint16_t current_psp;

uint16_t running_program() { return current_psp; }

LoadError run_program(const DirectoryEntry& file, const char* tail, uint8_t tail_length)
{
    ProgramStart start;
    const LoadError error = load_program(file, tail, tail_length, &start);
    if (error != LoadError::none) {
        return error;
    }
    char name[SHOWN_NAME_BYTES];
    shown_name(file.name, name);
    host_program_started(name);
    current_psp = start.psp;
    const uint32_t ending = run_program_at(&start);
    current_psp = 0;
    host_program_ended(name, (uint8_t)(ending >> 8), (uint8_t)ending);
    return LoadError::none;
}

void end_program(uint8_t code)
{
    handles_close_owned(current_psp);
    memory_free_owned(current_psp);
    return_to_kernel((uint32_t)(ENDED_NORMALLY << 8 | code));
}

void stay_resident(uint16_t paragraphs, uint8_t code)
{
    uint16_t largest = 0;
    memory_resize(current_psp, paragraphs < LEAST_RESIDENT_PARAGRAPHS ? LEAST_RESIDENT_PARAGRAPHS : paragraphs,
                  &largest);
    return_to_kernel((uint32_t)(STAYED_RESIDENT << 8 | code));
}
