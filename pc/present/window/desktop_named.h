// Which desktops the environment names: an X display in DISPLAY, a Wayland
// compositor in WAYLAND_DISPLAY.  Header-only, so that the start-up can ask
// before it loads the window module.
#pragma once

#include <cstdlib>

namespace pc {

// Set to something: an empty value names no desktop.
inline bool environment_names(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

inline bool names_x_display() { return environment_names("DISPLAY"); }
inline bool names_wayland_display() { return environment_names("WAYLAND_DISPLAY"); }
inline bool desktop_named() { return names_x_display() || names_wayland_display(); }

}  // namespace pc
