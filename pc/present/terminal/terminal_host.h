// The PC's monitor and keyboard on the terminal it runs in.
#pragma once

#include <memory>

#include "pc/host/host.h"

namespace pc {

// Standard output is a terminal: the picture in it, the keys from it when
// standard input is that terminal too, else standard input's bytes as they
// are, one per poll, and none once it ends.
std::unique_ptr<Host> make_terminal_host();

// Standard output goes elsewhere but standard input is a terminal: nothing
// is shown, and the keys come from the terminal in raw mode.
std::unique_ptr<Host> make_terminal_keyboard_host();

}  // namespace pc
