// The window, from a module of its own beside the program: SDL2 brings some
// fifty libraries (audio, X11, Wayland, D-Bus) whose loading alone would
// take longer than a terminal's first frame, so a run without a desktop
// never maps them.
#pragma once

#include <memory>

#include "pc/host/host.h"

namespace pc {

// The window host, or nullptr when there is no desktop (neither DISPLAY nor
// WAYLAND_DISPLAY set), no module to load, or no window to be had.
std::unique_ptr<Host> open_window_module();

}  // namespace pc
