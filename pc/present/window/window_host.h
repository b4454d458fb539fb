// The PC's monitor and keyboard as a window on the desktop (SDL2).
#pragma once

#include <memory>

#include "pc/host/host.h"

namespace pc {

// A window titled "ravik", or nullptr (saying nothing) when there is no
// desktop to open it on: neither DISPLAY nor WAYLAND_DISPLAY set, no X
// server or Wayland compositor answering there (SDL's drivers that show
// nothing are not taken), or no renderer at all.  While it is open, SIGINT,
// SIGTERM and SIGHUP close it before they end the process.
std::unique_ptr<Host> open_window_host();

}  // namespace pc
