// The PC's monitor and keyboard as a window on the desktop (SDL2).
#pragma once

#include <memory>
#include <string>

#include "pc/presenter/presenter.h"
#include "pc/presenter/window/named_desktops.h"

namespace pc {

// A window titled "ravik" on one of the desktops named, or nullptr when
// there is none to open it on: none named, no X server or Wayland
// compositor answering where they are named (SDL's drivers that show
// nothing are not taken), or no renderer at all; why_not then says why in a
// few words, unless no desktop was named.  While it is open, SIGINT, SIGTERM
// and SIGHUP close it before they end the process.
std::unique_ptr<Presenter> open_window_presenter_on(const NamedDesktops& desktops, std::string& why_not);

// The same on the desktops the environment names, saying nothing.
inline std::unique_ptr<Presenter> open_window_presenter()
{
    std::string why_not;
    return open_window_presenter_on(named_desktops(), why_not);
}

}  // namespace pc
