// The page's key events as DOS console input.
#include "pc/presenter/web/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "programs/web/page_data.h"

namespace {

using pc::web::KeyDown;
using pc::web::Modifiers;

// Each row pairs one browser key event with the console input it must yield, and the single test
// below runs the rows through translate_key_down with the CP932 table. A plain key is expected as
// its character codes, a function or cursor key as a zero byte and a scan code, and a key without
// a DOS meaning as NOTHING.
struct Case {
    const char* name;
    const char* key;
    // The key's place on the board, whatever the layout types there. Numpad8 appears twice: with
    // key "ArrowUp" it gives 0 and 0x48, with key "8" the digit, so key decides there and not
    // code.
    const char* code;
    Modifiers modifiers;
    KeyDown expected;
};

KeyDown codes(std::string c) { return KeyDown{.codes = std::move(c), .toggles_fullscreen = false}; }
// The braces build the string from two characters, so the leading zero byte is kept; a plain
// "\0..." literal would end at it and leave the string empty.
KeyDown extended(unsigned char scan) { return codes(std::string{'\0', static_cast<char>(scan)}); }
// These constants must stay above CASES: objects in one file that are initialized at run time are
// set up in the order they are defined, and the table copies them.
const KeyDown NOTHING{};
const Modifiers NONE{};
const Modifiers SHIFT{.shift = true};
const Modifiers CTRL{.ctrl = true};
const Modifiers ALT{.alt = true};

// Ctrl with a letter gives its place in the alphabet, in either case: c is 3, Z is 26 (0x1A). F1
// to F10 run on from 0x3B to 0x44, but F11 starts anew at 0x85, so both sides of the gap have
// rows.
const Case CASES[] = {
    {"a letter", "a", "KeyA", NONE, codes("a")},
    {"a capital", "A", "KeyA", SHIFT, codes("A")},
    {"a space", " ", "Space", NONE, codes(" ")},
    {"kana from the layout, in CP932", "\u3042", "KeyA", NONE, codes("\x82\xA0")},
    {"half-width katakana", "\uFF71", "KeyA", NONE, codes("\xB1")},
    {"a character CP932 lacks", "\u00E9", "KeyE", NONE, codes("\x81\xAC")},
    {"Enter", "Enter", "Enter", NONE, codes("\x0D")},
    {"keypad Enter", "Enter", "NumpadEnter", NONE, codes("\x0D")},
    {"Alt+Enter", "Enter", "Enter", ALT, KeyDown{.codes = {}, .toggles_fullscreen = true}},
    {"Esc", "Escape", "Escape", NONE, codes("\x1B")},
    {"Backspace", "Backspace", "Backspace", NONE, codes("\x08")},
    {"Tab", "Tab", "Tab", NONE, codes("\x09")},
    {"Shift+Tab", "Tab", "Tab", SHIFT, extended(0x0F)},
    {"Ctrl+C", "c", "KeyC", CTRL, codes("\x03")},
    {"Ctrl+Shift+Z", "Z", "KeyZ", Modifiers{.shift = true, .ctrl = true}, codes("\x1A")},
    // On AZERTY the key where QWERTY has A types Q: Ctrl goes by the letter.
    {"Ctrl+Q on AZERTY", "q", "KeyA", CTRL, codes("\x11")},
    // Alt goes by the key's place, as the PC's scan code does.
    {"Alt+X", "x", "KeyX", ALT, extended(0x2D)},
    {"Alt+Q on AZERTY", "a", "KeyQ", ALT, extended(0x10)},
    {"AltGr reported as Ctrl+Alt", "@", "KeyQ", Modifiers{.ctrl = true, .alt = true}, codes("@")},
    {"AltGr", "@", "KeyQ", Modifiers{.alt = true, .alt_graph = true}, codes("@")},
    {"F1", "F1", "F1", NONE, extended(0x3B)},
    {"F10", "F10", "F10", NONE, extended(0x44)},
    {"F11", "F11", "F11", NONE, extended(0x85)},
    {"F12", "F12", "F12", NONE, extended(0x86)},
    {"Shift+F1", "F1", "F1", SHIFT, extended(0x54)},
    {"Ctrl+F10", "F10", "F10", CTRL, extended(0x67)},
    {"Alt+F1 over Shift", "F1", "F1", Modifiers{.shift = true, .alt = true}, extended(0x68)},
    {"Shift+F12", "F12", "F12", SHIFT, extended(0x88)},
    {"Alt+F11", "F11", "F11", ALT, extended(0x8B)},
    {"F13, which the PC has not", "F13", "F13", NONE, NOTHING},
    {"Up", "ArrowUp", "ArrowUp", NONE, extended(0x48)},
    {"keypad 8 without Num Lock", "ArrowUp", "Numpad8", NONE, extended(0x48)},
    {"keypad 8 with Num Lock", "8", "Numpad8", NONE, codes("8")},
    {"Home", "Home", "Home", NONE, extended(0x47)},
    {"PgDn", "PageDown", "PageDown", NONE, extended(0x51)},
    {"Ins", "Insert", "Insert", NONE, extended(0x52)},
    {"Del", "Delete", "Delete", NONE, extended(0x53)},
    {"Shift alone", "Shift", "ShiftLeft", SHIFT, NOTHING},
    {"a dead key", "Dead", "BracketLeft", NONE, NOTHING},
    {"Ctrl+1", "1", "Digit1", CTRL, NOTHING},
};

TEST(TranslateKeyDown, GivesTheCodesAPcKeyboardGives)
{
    for (const Case& c : CASES) {
        // EXPECT_EQ lets the loop go on after a mismatch, and the name tells which row failed.
        EXPECT_EQ(pc::web::translate_key_down(c.key, c.code, c.modifiers, web::cp932()), c.expected) << c.name;
    }
}

}  // namespace
