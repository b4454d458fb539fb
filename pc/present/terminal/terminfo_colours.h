// How many colours terminfo says the terminal on fd has.
#pragma once

namespace pc::terminal {

// terminfo's `colors`, or -1 when $TERM names no entry.
int terminfo_colours(int fd);

}  // namespace pc::terminal
