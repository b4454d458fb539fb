/*
 * Checks how one key press, given as SDL's scancode, keycode and modifier mask, becomes the bytes
 * a DOS program reads from the console, or a request to switch fullscreen. A table pairs each
 * press with its expected KeyDown, and a single loop feeds the rows to translate_key_down and
 * compares both fields. No window or SDL start-up is needed, since the values are passed in
 * directly.
 */
#include "pc/presenter/window/window_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pc::window::KeyDown;
using pc::window::translate_key_down;

struct Case {
    const char* name;
    // The key's place on the keyboard, whatever the layout; the keycode below is what the layout
    // makes of it. The AZERTY row sets them apart: place A, letter q, expected 0x11, as Q is the
    // 17th letter.
    SDL_Scancode scancode;
    SDL_Keycode key;
    // Left and right modifiers are separate bits, and the side can matter: left Alt+Q gives 0x00
    // 0x10, right Alt+Q only text.
    Uint16 modifiers;
    KeyDown expected;
};

KeyDown codes(std::string c) { return KeyDown{.codes = std::move(c), .toggles_fullscreen = false}; }
// The braces build a two-byte string, so F1 becomes 0x00 0x3B. A literal starting with \0 would
// convert to an empty string, as the conversion stops at the first zero.
KeyDown extended(unsigned char scan) { return codes(std::string{'\0', static_cast<char>(scan)}); }
// The key types something, and that comes as text.
const KeyDown TEXT{};
const KeyDown FULLSCREEN{.codes = {}, .toggles_fullscreen = true};

// Copies TEXT and FULLSCREEN while it is initialized, so both must stay defined above it. F1 to
// F10 run in sequence for each modifier: plain 0x3B to 0x44, Shift from 0x54, Ctrl from 0x5E, Alt
// from 0x68. F11 and F12 lie outside those runs, at 0x85 and 0x86 when plain.
const Case CASES[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, codes("\x0D")},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, codes("\x0D")},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, codes("\x1B")},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, codes("\x08")},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, codes("\x09")},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, extended(0x0F)},
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, codes("\x01")},
    {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, codes("\x03")},
    {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, codes("\x1A")},
    // On an AZERTY keyboard the key where QWERTY has A types Q: Ctrl goes by
    // the letter the layout gives.
    {"Ctrl+Q on AZERTY", SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL, codes("\x11")},
    {"Ctrl+Alt+Q, AltGr", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_LALT, TEXT},
    {"left Alt+X", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, extended(0x2D)},
    {"left Alt+Q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, extended(0x10)},
    {"right Alt+Q, AltGr", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, TEXT},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, extended(0x3B)},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, extended(0x44)},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, extended(0x85)},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, extended(0x86)},
    {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, extended(0x54)},
    {"Shift+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT, extended(0x5D)},
    {"Ctrl+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL, extended(0x5E)},
    {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, extended(0x67)},
    {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, extended(0x68)},
    {"Alt+F10 over Shift", SDL_SCANCODE_F10, SDLK_F10, KMOD_RALT | KMOD_LSHIFT, extended(0x71)},
    {"Shift+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT, extended(0x88)},
    {"Alt+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LALT, extended(0x8B)},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, extended(0x47)},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, extended(0x48)},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, extended(0x49)},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, extended(0x4B)},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, extended(0x4D)},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, extended(0x4F)},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, extended(0x50)},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, extended(0x51)},
    {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, extended(0x52)},
    {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, extended(0x53)},
    {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, extended(0x48)},
    {"keypad . without Num Lock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, extended(0x53)},
    {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, TEXT},
    {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, FULLSCREEN},
    {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, FULLSCREEN},
    {"letter", SDL_SCANCODE_X, SDLK_x, KMOD_NONE, TEXT},
    {"Shift+letter", SDL_SCANCODE_X, SDLK_x, KMOD_LSHIFT, TEXT},
    {"digit", SDL_SCANCODE_1, SDLK_1, KMOD_NONE, TEXT},
    {"key beside left Shift", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, TEXT},
    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, TEXT},
};

TEST(WindowKeys, KeyDownGivesDosConsoleCodes)
{
    for (const Case& c : CASES) {
        const KeyDown got = translate_key_down(c.scancode, c.key, c.modifiers);
        EXPECT_EQ(got.codes, c.expected.codes) << c.name;
        // TEXT and FULLSCREEN both have empty codes, so only this flag tells them apart.
        EXPECT_EQ(got.toggles_fullscreen, c.expected.toggles_fullscreen) << c.name;
    }
}

}  // namespace
