// A key pressed on the window as DOS direct console input reads it.
//
// SDL reports a key twice over: SDL_KEYDOWN for the physical key and, for a
// key that types something, SDL_TEXTINPUT with the character (an input
// method's whole composition, too).  Characters come from the text, so that
// the desktop's layout and input method decide them; the key-down event
// gives only what has no printable text: Enter, Esc, Backspace, Tab,
// Ctrl+letter, and the keys DOS reports as 00h then the PC scan code.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string>

namespace pc::window {

struct KeyDown {
    // The console codes in the order the program reads them; empty when the
    // key's meaning, if any, arrives as text.
    std::string codes;
    // Alt+Enter: the window's own key, never the program's.
    bool toggles_fullscreen = false;

    bool operator==(const KeyDown&) const = default;
};

KeyDown translate_key_down(SDL_Scancode scancode, SDL_Keycode key, Uint16 modifiers);

}  // namespace pc::window
