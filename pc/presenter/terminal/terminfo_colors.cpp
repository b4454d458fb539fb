#include "pc/presenter/terminal/terminfo_colors.h"

// <term.h> defines a macro for every capability name; it stays in this file.
#include <curses.h>
#include <term.h>

namespace pc::terminal {

int terminfo_colors(int fd)
{
    int error = 0;
    // With an error pointer setupterm reports a missing entry instead of
    // printing it and exiting.
    if (setupterm(nullptr, fd, &error) != OK) {
        return -1;
    }
    const int colors = tigetnum("colors");
    del_curterm(cur_term);
    return colors;
}

}  // namespace pc::terminal
