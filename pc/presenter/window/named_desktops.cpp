/*
 * Reads the desktop variables once into a NamedDesktops and words the messages for when no window
 * opens. The messages work from that stored answer, not from the environment, so they describe the
 * same values the choice was made on.
 */
#include "pc/presenter/window/named_desktops.h"

#include <cstdlib>

namespace pc {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

NamedDesktops named_desktops()
{
    NamedDesktops desktops{.x11_display = variable("DISPLAY"), .wayland_display = variable("WAYLAND_DISPLAY")};
    // The check for empty comes first because front() needs a character. "wayland-0" counts only
    // with XDG_RUNTIME_DIR set, "/tmp/wl" counts without it.
    desktops.wayland_findable = !desktops.wayland_display.empty() &&
                                (desktops.wayland_display.front() == '/' || !variable("XDG_RUNTIME_DIR").empty());
    return desktops;
}

std::string wayland_not_findable(const NamedDesktops& desktops)
{
    return "WAYLAND_DISPLAY=" + desktops.wayland_display + " is not looked for without XDG_RUNTIME_DIR";
}

std::string no_desktop_answers(const NamedDesktops& desktops)
{
    const std::string display = "DISPLAY=" + desktops.x11_display;
    const std::string wayland_display = "WAYLAND_DISPLAY=" + desktops.wayland_display;
    if (desktops.x11() && desktops.wayland()) {
        return "neither an X server on " + display + " nor a Wayland compositor on " + wayland_display + " answers";
    }
    if (desktops.wayland()) {
        return "no Wayland compositor answers on " + wayland_display;
    }
    std::string why = "no X server answers on " + display;
    // A compositor that was named but not tried is mentioned as well, so that its absence is not
    // taken for a failed connection.
    if (!desktops.wayland_display.empty()) {
        why += ", and " + wayland_not_findable(desktops);
    }
    return why;
}

}  // namespace pc
