// The PC's monitor and keyboard on the terminal it runs in.
#pragma once

#include <memory>
#include <stdexcept>

#include "pc/presenter/presenter.h"
#include "pc/presenter/terminal/cell_picture.h"

namespace pc {

// Keys come from the controlling terminal in raw mode, through standard
// input when it is that terminal; without one, from the terminal drawn on
// (terminal/key_terminal.h).  A terminal that goes away, or one that is
// not the controlling terminal once another program is in front there,
// ends the run with terminal::TerminalLost, given back as far as it can be.

// The terminal on standard output cannot move its cursor (TERM=dumb, or
// terminfo says so), and the picture is made of cells put in place.
class TerminalCannotDraw : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Standard output is a terminal: the picture in it, in the look given.
// Throws TerminalCannotDraw before anything is written there.
std::unique_ptr<Presenter> make_terminal_presenter(terminal::CellLook look);

// Standard output goes elsewhere but standard input is a terminal: nothing
// is shown, and keys come as above, from standard input without a
// controlling terminal; from nowhere when neither can be read.
std::unique_ptr<Presenter> make_terminal_keyboard_presenter();

}  // namespace pc
