#include "pc/presenter/window/window_keys.h"

#include <cstdint>
#include <optional>

#include "pc/keyboard/console_keys.h"
#include "pc/keyboard/scan_codes.h"

namespace pc::window {

namespace {

using namespace console_key;

// The cursor block, and the keypad's keys of the same name when Num Lock
// is off (with it on they type digits, which arrive as text).
std::optional<std::uint8_t> navigation_scan_code(SDL_Scancode scancode, bool num_lock)
{
    switch (scancode) {
    case SDL_SCANCODE_HOME: return scan::HOME;
    case SDL_SCANCODE_UP: return scan::UP;
    case SDL_SCANCODE_PAGEUP: return scan::PAGE_UP;
    case SDL_SCANCODE_LEFT: return scan::LEFT;
    case SDL_SCANCODE_RIGHT: return scan::RIGHT;
    case SDL_SCANCODE_END: return scan::END;
    case SDL_SCANCODE_DOWN: return scan::DOWN;
    case SDL_SCANCODE_PAGEDOWN: return scan::PAGE_DOWN;
    case SDL_SCANCODE_INSERT: return scan::INSERT;
    case SDL_SCANCODE_DELETE: return scan::DELETE;
    default: break;
    }
    if (num_lock) {
        return std::nullopt;
    }
    switch (scancode) {
    case SDL_SCANCODE_KP_7: return scan::HOME;
    case SDL_SCANCODE_KP_8: return scan::UP;
    case SDL_SCANCODE_KP_9: return scan::PAGE_UP;
    case SDL_SCANCODE_KP_4: return scan::LEFT;
    case SDL_SCANCODE_KP_6: return scan::RIGHT;
    case SDL_SCANCODE_KP_1: return scan::END;
    case SDL_SCANCODE_KP_2: return scan::DOWN;
    case SDL_SCANCODE_KP_3: return scan::PAGE_DOWN;
    case SDL_SCANCODE_KP_0: return scan::INSERT;
    case SDL_SCANCODE_KP_PERIOD: return scan::DELETE;
    default: return std::nullopt;
    }
}

// F1-F12 with the one modifier the BIOS looks at, Alt before Ctrl before
// Shift.
std::optional<std::uint8_t> function_scan_code(SDL_Scancode scancode, Uint16 modifiers)
{
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        const int n = scancode - SDL_SCANCODE_F1;
        const std::uint8_t base = (modifiers & KMOD_ALT)     ? scan::ALT_F1
                                  : (modifiers & KMOD_CTRL)  ? scan::CTRL_F1
                                  : (modifiers & KMOD_SHIFT) ? scan::SHIFT_F1
                                                             : scan::F1;
        return static_cast<std::uint8_t>(base + n);
    }
    if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
        const int n = scancode - SDL_SCANCODE_F11;
        const std::uint8_t base = (modifiers & KMOD_ALT)     ? scan::ALT_F11
                                  : (modifiers & KMOD_CTRL)  ? scan::CTRL_F11
                                  : (modifiers & KMOD_SHIFT) ? scan::SHIFT_F11
                                                             : scan::F11;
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
        return KeyDown{.codes = (modifiers & KMOD_SHIFT) ? extended(scan::SHIFT_TAB) : std::string(1, TAB)};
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
        return KeyDown{.codes = extended(scan::LETTERS[scancode - SDL_SCANCODE_A])};
    }
    return KeyDown{};
}

}  // namespace pc::window
