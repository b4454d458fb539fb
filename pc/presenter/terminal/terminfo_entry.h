// What terminfo says of the terminal on fd, as $TERM names it.
#pragma once

namespace pc::terminal {

struct TerminfoEntry {
    // `colors`, or -1 when $TERM names no entry.
    int colors = -1;
    // `cup`: the cursor can be put on any cell.  Taken as there when $TERM
    // names no entry, since most terminals can; not for dumb, the type
    // given where the output is a plain stream of lines (Emacs's shell, a
    // CI log), whatever the entry.
    bool moves_cursor = true;
};

TerminfoEntry read_terminfo(int fd);

}  // namespace pc::terminal
