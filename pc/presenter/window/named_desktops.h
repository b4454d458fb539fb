// Which desktops the environment names, where a window could open: an X
// display in DISPLAY, a Wayland compositor in WAYLAND_DISPLAY.  Asked once,
// by whoever opens the window; the answer goes with it down to the choice
// of SDL's video drivers, and into what is said when no window opens.  Apart
// from SDL, so that the start-up can ask before it loads the window module.
#pragma once

#include <string>

namespace pc {

struct NamedDesktops {
    // DISPLAY and WAYLAND_DISPLAY; empty when unset or set empty, which
    // names no desktop.
    std::string x11_display;
    std::string wayland_display;
    // A Wayland socket given by name lies in XDG_RUNTIME_DIR; without that
    // folder libwayland finds nothing and only complains on standard error,
    // so the compositor is not tried.  A socket given by its absolute path
    // needs no folder.
    bool wayland_findable = false;

    bool x11() const { return !x11_display.empty(); }
    bool wayland() const { return wayland_findable; }
    // A window may be tried.
    bool any() const { return x11() || wayland(); }
    // The user asked for a window, whether one may be tried or not.
    bool any_named() const { return x11() || !wayland_display.empty(); }
};

NamedDesktops named_desktops();

// Why a window on the desktops named, one at least, is not to be had when
// none of them answered, in a few words for a message.
std::string no_desktop_answers(const NamedDesktops& desktops);

// Why none is tried when WAYLAND_DISPLAY alone is named but cannot be found.
std::string wayland_not_findable(const NamedDesktops& desktops);

}  // namespace pc
