#include "pc/presenter/terminal/terminfo_entry.h"

// <term.h> defines a macro for every capability name; it stays in this file.
#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <string_view>

namespace pc::terminal {

namespace {

// tigetstr's answer for a capability the entry does not have.
char* const ABSENT = nullptr;
// ... and for a name that is no string capability.
char* const NOT_A_STRING = reinterpret_cast<char*>(-1);

}  // namespace

TerminfoEntry read_terminfo(int fd)
{
    TerminfoEntry entry;
    const char* type = std::getenv("TERM");
    if (type != nullptr && std::string_view(type) == "dumb") {
        entry.moves_cursor = false;
    }
    int error = 0;
    // With an error pointer setupterm reports a missing entry instead of
    // printing it and exiting.
    if (setupterm(nullptr, fd, &error) != OK) {
        return entry;
    }
    entry.colors = tigetnum("colors");
    char* const cup = tigetstr("cup");
    entry.moves_cursor = entry.moves_cursor && cup != ABSENT && cup != NOT_A_STRING;
    del_curterm(cur_term);
    return entry;
}

}  // namespace pc::terminal
