// The PC keyboard's scan codes as DOS direct console input returns them for
// keys without a character: 00h, then the code (IBM PC/AT BIOS, enhanced
// keyboard).  Every presenter that turns its own keys into console input uses
// these.
#pragma once

#include <array>
#include <cstdint>

namespace pc::scan {

constexpr std::uint8_t CTRL_AT = 0x03;  // Ctrl+@ (Ctrl+2)
constexpr std::uint8_t SHIFT_TAB = 0x0F;
constexpr std::uint8_t F1 = 0x3B;        // F1-F10: 3Bh-44h
constexpr std::uint8_t SHIFT_F1 = 0x54;  // Shift+F1-F10: 54h-5Dh
constexpr std::uint8_t CTRL_F1 = 0x5E;   // Ctrl+F1-F10: 5Eh-67h
constexpr std::uint8_t ALT_F1 = 0x68;    // Alt+F1-F10: 68h-71h
// The enhanced keyboard's F11 and F12 came late and got codes of their own,
// two per modifier.
constexpr std::uint8_t F11 = 0x85;
constexpr std::uint8_t F12 = 0x86;
constexpr std::uint8_t SHIFT_F11 = 0x87;
constexpr std::uint8_t CTRL_F11 = 0x89;
constexpr std::uint8_t ALT_F11 = 0x8B;
constexpr std::uint8_t HOME = 0x47;
constexpr std::uint8_t UP = 0x48;
constexpr std::uint8_t PAGE_UP = 0x49;
constexpr std::uint8_t LEFT = 0x4B;
constexpr std::uint8_t RIGHT = 0x4D;
constexpr std::uint8_t END = 0x4F;
constexpr std::uint8_t DOWN = 0x50;
constexpr std::uint8_t PAGE_DOWN = 0x51;
constexpr std::uint8_t INSERT = 0x52;
constexpr std::uint8_t DELETE = 0x53;

// F1 to F10 have codes of their own with Shift, Ctrl and Alt.
constexpr int FUNCTION_KEYS_WITH_MODIFIERS = 10;

// The letter keys A to Z by their place on the keyboard, which Alt+letter
// gives after 00h.
constexpr std::array<std::uint8_t, 26> LETTERS{0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                               0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                               0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace pc::scan
