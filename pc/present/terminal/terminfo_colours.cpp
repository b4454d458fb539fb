#include "pc/present/terminal/terminfo_colours.h"

// <term.h> defines a macro for every capability name; it stays in this file.
#include <curses.h>
#include <term.h>

namespace pc::terminal {

int terminfo_colours(int fd)
{
    int error = 0;
    // With an error pointer setupterm reports a missing entry instead of
    // printing it and exiting.
    if (setupterm(nullptr, fd, &error) != OK) {
        return -1;
    }
    const int colours = tigetnum("colors");
    del_curterm(cur_term);
    return colours;
}

}  // namespace pc::terminal
