// The window host as the module the program loads once it knows there is a
// desktop (programs/ravik/window_module.h): SDL and the libraries it brings in
// are mapped only then.  The program hands over the desktops it found named.
#include "pc/present/window/window_host.h"

extern "C" __attribute__((visibility("default"))) pc::Host*
ravik_open_window_host(const pc::NamedDesktops* desktops)
{
    return pc::open_window_host_on(*desktops).release();
}
