// The emulated PC's presenter in a web page: its monitor is the page's canvas,
// its keyboard the page's key events, and its pauses give the page control.
// clock: the PC's.
#pragma once

#include <memory>

#include "pc/presenter/presenter.h"
#include "pc/presenter/web/keyboard.h"
#include "pc/presenter/web/monitor.h"

namespace pc::web {

std::unique_ptr<Presenter> make_web_presenter(Monitor& monitor, Keyboard& keyboard, const Clock& clock);

}  // namespace pc::web
