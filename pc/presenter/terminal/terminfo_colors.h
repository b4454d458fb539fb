// How many colors terminfo says the terminal on fd has.
#pragma once

namespace pc::terminal {

// terminfo's `colors`, or -1 when $TERM names no entry.
int terminfo_colors(int fd);

}  // namespace pc::terminal
