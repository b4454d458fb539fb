#include "pc/kernel/program.h"

#include "pc/kernel/program_main.h"

namespace pc {

std::optional<std::uint8_t> run_program(Pc& pc, CommandLine command_line)
{
    load_program();
    plug_in(&pc);
    try {
        // A C program's main returning is its exit with that status.
        pc.exit(static_cast<std::uint8_t>(program_main(command_line.argc(), command_line.argv())));
    } catch (const Pc::RunEnded& end) {
        return end.status;
    }
}

}  // namespace pc
