// Switching the PC on: the font ROM, the clock, the console and the host
// the screen is shown on, then the program with its command line.
#pragma once

namespace pc {

// Does not return when the program ends through DOS; returns non-zero when
// the PC cannot start.
int power_on(int argc, char* argv[]);

}  // namespace pc
