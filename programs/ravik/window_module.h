// The window, from a module of its own beside the program: SDL2 brings some
// fifty libraries (audio, X11, Wayland, D-Bus) whose loading alone would
// take longer than a terminal's first frame, so a run without a desktop
// never maps them.
#pragma once

#include <memory>
#include <string>

#include "pc/presenter/presenter.h"

namespace ravik {

// The window presenter, or nullptr when there is no window to be had: no desktop
// named (neither DISPLAY nor WAYLAND_DISPLAY set), or none that can be
// tried, no module to load, a module damaged, or no desktop answering.
// Unless no desktop was named, why_not then says why in one line.
std::unique_ptr<pc::Presenter> open_window_module(std::string& why_not);

}  // namespace ravik
