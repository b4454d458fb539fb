// Which desktops the environment names, where a window could open: an X
// display in DISPLAY, a Wayland compositor in WAYLAND_DISPLAY.  Asked once,
// by whoever opens the window; the answer goes with it down to the choice
// of SDL's video drivers.  Header-only, so that the start-up can ask before
// it loads the window module.
#pragma once

#include <cstdlib>

namespace pc {

struct NamedDesktops {
    bool x11 = false;
    bool wayland = false;

    bool any() const { return x11 || wayland; }
};

inline NamedDesktops named_desktops()
{
    // Set to something: an empty value names no desktop.
    const auto names = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && value[0] != '\0';
    };
    return {.x11 = names("DISPLAY"), .wayland = names("WAYLAND_DISPLAY")};
}

}  // namespace pc
