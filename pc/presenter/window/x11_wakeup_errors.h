// Keeps SDL's X11 wake-up from ending the process when it names a window
// that has just gone.
#pragma once

namespace pc::window {

// SDL wakes a thread waiting in SDL_WaitEventTimeout by sending the window
// a client message on a display connection of its own.  The X server may
// read that request only after the window thread has destroyed the window
// on the main connection, and answers BadWindow, which Xlib's default error
// handler turns into exit(1), often only when SDL closes its connections.
// Installed before SDL's video starts, this handler is the one SDL's own
// hands errors on to, and the one SDL puts back when its video stops; it
// passes over exactly that error and hands every other one to the handler
// it replaced.
void pass_over_wakeups_to_gone_windows();

}  // namespace pc::window
