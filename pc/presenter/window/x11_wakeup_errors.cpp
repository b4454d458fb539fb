/*
 * Swaps in a process-wide Xlib error handler that drops BadWindow from X_SendEvent and forwards
 * the rest.
 */
#include "pc/presenter/window/x11_wakeup_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace pc::window {

namespace {

XErrorHandler replaced = nullptr;

int pass_over_gone_window(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return replaced != nullptr ? replaced(display, error) : 0;
}

}  // namespace

void pass_over_wakeups_to_gone_windows()
{
    XErrorHandler previous = XSetErrorHandler(pass_over_gone_window);
    // On a repeat call, saving our own handler here would make forwarding recurse without end.
    if (previous != pass_over_gone_window) {
        replaced = previous;
    }
}

}  // namespace pc::window
