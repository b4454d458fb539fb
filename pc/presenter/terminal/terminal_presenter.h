// The PC's monitor and keyboard on the terminal it runs in.
#pragma once

#include <memory>

#include "pc/presenter/presenter.h"
#include "pc/presenter/terminal/cell_picture.h"

namespace pc {

// Keys come from the controlling terminal in raw mode, through standard
// input when it is that terminal; without one, none come.

// Standard output is a terminal: the picture in it, in the look given.
std::unique_ptr<Presenter> make_terminal_presenter(terminal::CellLook look);

// Standard output goes elsewhere but standard input is a terminal: nothing
// is shown; with no controlling terminal, no key either.
std::unique_ptr<Presenter> make_terminal_keyboard_presenter();

}  // namespace pc
