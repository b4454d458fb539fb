#include "pc/present/window/window_keys.h"

#include <cstdint>
#include <optional>

namespace pc::window {

namespace {

// What a key without a character leads with.
constexpr char EXTENDED_KEY = '\0';

constexpr char ENTER = '\x0D';
constexpr char ESC = '\x1B';
constexpr char BACKSPACE = '\x08';
constexpr char TAB = '\x09';
// Ctrl+A is 01h, on to Ctrl+Z, 1Ah.
constexpr char CTRL_A = '\x01';

// PC scan codes of the keys that have no character.
constexpr std::uint8_t SCAN_SHIFT_TAB = 0x0F;
constexpr std::uint8_t SCAN_F1 = 0x3B;
constexpr std::uint8_t SCAN_SHIFT_F1 = 0x54;
constexpr std::uint8_t SCAN_CTRL_F1 = 0x5E;
constexpr std::uint8_t SCAN_ALT_F1 = 0x68;
constexpr std::uint8_t SCAN_F11 = 0x85;
constexpr std::uint8_t SCAN_SHIFT_F11 = 0x87;
constexpr std::uint8_t SCAN_CTRL_F11 = 0x89;
constexpr std::uint8_t SCAN_ALT_F11 = 0x8B;
constexpr std::uint8_t SCAN_HOME = 0x47;
constexpr std::uint8_t SCAN_UP = 0x48;
constexpr std::uint8_t SCAN_PAGE_UP = 0x49;
constexpr std::uint8_t SCAN_LEFT = 0x4B;
constexpr std::uint8_t SCAN_RIGHT = 0x4D;
constexpr std::uint8_t SCAN_END = 0x4F;
constexpr std::uint8_t SCAN_DOWN = 0x50;
constexpr std::uint8_t SCAN_PAGE_DOWN = 0x51;
constexpr std::uint8_t SCAN_INSERT = 0x52;
constexpr std::uint8_t SCAN_DELETE = 0x53;

// The PC scan code of each letter key, A to Z, by its place on the
// keyboard, for Alt+letter.
constexpr std::uint8_t LETTER_SCAN_CODES[] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

std::string extended(std::uint8_t scan_code) { return std::string{EXTENDED_KEY, static_cast<char>(scan_code)}; }

// The cursor block, and the keypad's keys of the same name when Num Lock
// is off (with it on they type digits, which arrive as text).
std::optional<std::uint8_t> navigation_scan_code(SDL_Scancode scancode, bool num_lock)
{
    switch (scancode) {
    case SDL_SCANCODE_HOME: return SCAN_HOME;
    case SDL_SCANCODE_UP: return SCAN_UP;
    case SDL_SCANCODE_PAGEUP: return SCAN_PAGE_UP;
    case SDL_SCANCODE_LEFT: return SCAN_LEFT;
    case SDL_SCANCODE_RIGHT: return SCAN_RIGHT;
    case SDL_SCANCODE_END: return SCAN_END;
    case SDL_SCANCODE_DOWN: return SCAN_DOWN;
    case SDL_SCANCODE_PAGEDOWN: return SCAN_PAGE_DOWN;
    case SDL_SCANCODE_INSERT: return SCAN_INSERT;
    case SDL_SCANCODE_DELETE: return SCAN_DELETE;
    default: break;
    }
    if (num_lock) {
        return std::nullopt;
    }
    switch (scancode) {
    case SDL_SCANCODE_KP_7: return SCAN_HOME;
    case SDL_SCANCODE_KP_8: return SCAN_UP;
    case SDL_SCANCODE_KP_9: return SCAN_PAGE_UP;
    case SDL_SCANCODE_KP_4: return SCAN_LEFT;
    case SDL_SCANCODE_KP_6: return SCAN_RIGHT;
    case SDL_SCANCODE_KP_1: return SCAN_END;
    case SDL_SCANCODE_KP_2: return SCAN_DOWN;
    case SDL_SCANCODE_KP_3: return SCAN_PAGE_DOWN;
    case SDL_SCANCODE_KP_0: return SCAN_INSERT;
    case SDL_SCANCODE_KP_PERIOD: return SCAN_DELETE;
    default: return std::nullopt;
    }
}

// F1-F12 with the one modifier the BIOS looks at, Alt before Ctrl before
// Shift.
std::optional<std::uint8_t> function_scan_code(SDL_Scancode scancode, Uint16 modifiers)
{
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        const int n = scancode - SDL_SCANCODE_F1;
        const std::uint8_t base = (modifiers & KMOD_ALT)     ? SCAN_ALT_F1
                                  : (modifiers & KMOD_CTRL)  ? SCAN_CTRL_F1
                                  : (modifiers & KMOD_SHIFT) ? SCAN_SHIFT_F1
                                                             : SCAN_F1;
        return static_cast<std::uint8_t>(base + n);
    }
    if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
        const int n = scancode - SDL_SCANCODE_F11;
        // The enhanced keyboard's F11 and F12 came late and got codes of
        // their own, two per modifier.
        const std::uint8_t base = (modifiers & KMOD_ALT)     ? SCAN_ALT_F11
                                  : (modifiers & KMOD_CTRL)  ? SCAN_CTRL_F11
                                  : (modifiers & KMOD_SHIFT) ? SCAN_SHIFT_F11
                                                             : SCAN_F11;
        return static_cast<std::uint8_t>(base + n);
    }
    return std::nullopt;
}

}  // namespace

KeyDown translate_key_down(SDL_Scancode scancode, SDL_Keycode key, Uint16 modifiers)
{
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;

    if (enter && alt) {
        return KeyDown{.codes = {}, .toggles_fullscreen = true};
    }
    if (enter) {
        return KeyDown{.codes = std::string(1, ENTER)};
    }
    switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return KeyDown{.codes = std::string(1, ESC)};
    case SDL_SCANCODE_BACKSPACE: return KeyDown{.codes = std::string(1, BACKSPACE)};
    case SDL_SCANCODE_TAB:
        return KeyDown{.codes = (modifiers & KMOD_SHIFT) ? extended(SCAN_SHIFT_TAB) : std::string(1, TAB)};
    default: break;
    }
    if (auto scan = function_scan_code(scancode, modifiers)) {
        return KeyDown{.codes = extended(*scan)};
    }
    if (auto scan = navigation_scan_code(scancode, (modifiers & KMOD_NUM) != 0)) {
        return KeyDown{.codes = extended(*scan)};
    }
    // Ctrl with Alt is how some desktops spell AltGr: that types text.
    if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
        return KeyDown{.codes = std::string(1, static_cast<char>(CTRL_A + (key - SDLK_a)))};
    }
    // Only the left Alt: the right one is AltGr on most layouts, and
    // AltGr+Q must go on typing '@' where the layout puts it there.
    if ((modifiers & KMOD_LALT) && !ctrl && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return KeyDown{.codes = extended(LETTER_SCAN_CODES[scancode - SDL_SCANCODE_A])};
    }
    return KeyDown{};
}

}  // namespace pc::window
