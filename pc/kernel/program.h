// Running the one program this executable carries on the emulated PC, as
// DOS runs a program it has loaded (INT 21h AH=4Bh): a fresh load, the
// command line, main, and the exit status back (AH=4Dh).  Every front end
// starts a program this way, and a run ends the same way for all of them.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/kernel/command_line.h"
#include "pc/pc.h"

namespace pc {

// Puts the program's static data back as at program start: what its file
// initialises as the file has it, the rest zero.  DOS does this by loading
// the file again; here the program is linked in, and its image lies in
// sections of its own (cmake/ProgramImage.cmake).
void load_program();

// Gives the program a fresh load, plugs pc in and calls its main with
// command_line.  Returns the exit status once the program ends through
// DOS's exit or returns from main; nothing when the PC was switched off
// (Pc::switch_off) before it ended.
std::optional<std::uint8_t> run_program(Pc& pc, CommandLine command_line);

}  // namespace pc
