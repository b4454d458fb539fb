// The emulated PC's host in a web page: its monitor is the page's canvas,
// its keyboard the page's key events, and its pauses give the page control.
// clock: the PC's.
#pragma once

#include <memory>

#include "pc/host/host.h"
#include "pc/present/web/keyboard.h"
#include "pc/present/web/monitor.h"

namespace pc::web {

std::unique_ptr<Host> make_web_host(Monitor& monitor, Keyboard& keyboard, const Clock& clock);

}  // namespace pc::web
