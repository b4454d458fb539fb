// Switching the PC on: the font ROM, the clock, the console and the presenter
// the screen is shown on, then the program with its command line.
#pragma once

namespace ravik {

// The program's exit status, or the start-up's own for --version.
int power_on(int argc, char* argv[]);

}  // namespace ravik
