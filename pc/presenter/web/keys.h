// A key pressed on the page as DOS direct console input reads it.
//
// The page's key events name a key twice over: `key`, what it means on the
// user's layout (a character, or a name such as "ArrowUp"), and `code`, the
// key's place on the keyboard ("KeyA").  Characters come from `key`, so
// that the layout decides them, and go to the PC in CP932; names give the
// keys that have no character: Enter, Esc, Backspace, Tab, Ctrl+letter,
// and the keys DOS reports as 00h then the PC scan code.  Alt+letter gives
// 00h and the letter key's scan code, by its place, as on a PC.
#pragma once

#include <string>
#include <string_view>

#include "pc/text/cp932_table.h"

namespace pc::web {

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // AltGr, which some systems also report as Ctrl with Alt: it types
    // characters.
    bool alt_graph = false;
};

struct KeyDown {
    // The console codes in the order the program reads them; empty for a
    // key that means nothing to the PC (Shift alone, a dead key).
    std::string codes;
    // Alt+Enter: the page's own key, never the program's.
    bool toggles_fullscreen = false;

    bool operator==(const KeyDown&) const = default;
};

KeyDown translate_key_down(std::string_view key, std::string_view code, Modifiers modifiers,
                           const text::Cp932Table& cp932);

}  // namespace pc::web
