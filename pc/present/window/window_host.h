// The PC's monitor and keyboard as a window on the desktop (SDL2).
#pragma once

#include <memory>

#include "pc/host/host.h"
#include "pc/present/window/named_desktops.h"

namespace pc {

// A window titled "ravik" on one of the desktops named, or nullptr (saying
// nothing) when there is none to open it on: none named, no X server or
// Wayland compositor answering where they are named (SDL's drivers that
// show nothing are not taken), or no renderer at all.  While it is open,
// SIGINT, SIGTERM and SIGHUP close it before they end the process.
std::unique_ptr<Host> open_window_host_on(const NamedDesktops& desktops);

// The same on the desktops the environment names.
inline std::unique_ptr<Host> open_window_host() { return open_window_host_on(named_desktops()); }

}  // namespace pc
