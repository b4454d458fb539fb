// The window presenter as the module the program loads once it knows there is a
// desktop (programs/ravik/window_module.h): SDL and the libraries it brings in
// are mapped only then.  The program hands over the desktops it found named,
// and is told why when no window opens.
#include "pc/presenter/window/window_presenter.h"

extern "C" __attribute__((visibility("default"))) pc::Presenter*
ravik_open_window_presenter(const pc::NamedDesktops* desktops, std::string* why_not)
{
    return pc::open_window_presenter_on(*desktops, *why_not).release();
}
