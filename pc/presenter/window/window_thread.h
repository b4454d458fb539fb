// The window's own thread, which owns everything SDL: SDL's X11 video may
// only be driven from one thread, and this one may block in the X server
// while the PC runs on.
#pragma once

#include "pc/presenter/window/handover.h"
#include "pc/presenter/window/named_desktops.h"

namespace pc::window {

// Starts SDL's video for the desktops named (one at least), opens the
// window and says through handover whether
// it could; then draws what is put there and hands over the keys and the
// close button until asked to stop, and closes the window and SDL.  A quit
// signal closes them too, and then ends the process by that signal; an
// exception closes them and goes to the PC's thread through handover.
void run_window(Handover& handover, const NamedDesktops& desktops);

}  // namespace pc::window
