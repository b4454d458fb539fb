#include "pc/presenter/web/keys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "pc/keyboard/console_keys.h"
#include "pc/keyboard/scan_codes.h"

namespace pc::web {

namespace {

using namespace console_key;

// The cursor block by name; the keypad's keys have the same names when Num
// Lock is off (with it on they are digits).
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 10> NAVIGATION{{
    {"Home", scan::HOME},
    {"ArrowUp", scan::UP},
    {"PageUp", scan::PAGE_UP},
    {"ArrowLeft", scan::LEFT},
    {"ArrowRight", scan::RIGHT},
    {"End", scan::END},
    {"ArrowDown", scan::DOWN},
    {"PageDown", scan::PAGE_DOWN},
    {"Insert", scan::INSERT},
    {"Delete", scan::DELETE},
}};

// F1-F12 with the one modifier the BIOS looks at, Alt before Ctrl before
// Shift.
std::optional<std::uint8_t> function_scan_code(std::string_view key, Modifiers m)
{
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F' || key[1] < '1' || key[1] > '9') {
        return std::nullopt;
    }
    int n = key[1] - '0';
    if (key.size() == 3) {
        if (key[2] < '0' || key[2] > '9') {
            return std::nullopt;
        }
        n = n * 10 + (key[2] - '0');
    }
    if (n <= scan::FUNCTION_KEYS_WITH_MODIFIERS) {
        const std::uint8_t base = m.alt ? scan::ALT_F1 : m.ctrl ? scan::CTRL_F1 : m.shift ? scan::SHIFT_F1 : scan::F1;
        return static_cast<std::uint8_t>(base + n - 1);
    }
    if (n <= 12) {
        const std::uint8_t base = m.alt     ? scan::ALT_F11
                                  : m.ctrl  ? scan::CTRL_F11
                                  : m.shift ? scan::SHIFT_F11
                                            : scan::F11;
        return static_cast<std::uint8_t>(base + n - 11);
    }
    return std::nullopt;
}

// A letter A-Z (either case) as 0-25.
std::optional<int> letter(char c)
{
    if (c >= 'a' && c <= 'z') {
        return c - 'a';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    return std::nullopt;
}

// Whether key is one character rather than a key's name: one code point
// in UTF-8.
bool is_character(std::string_view key)
{
    if (key.empty()) {
        return false;
    }
    const auto first = static_cast<unsigned char>(key[0]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    return key.size() == length;
}

}  // namespace

KeyDown translate_key_down(std::string_view key, std::string_view code, Modifiers m, const text::Cp932Table& cp932)
{
    // Ctrl with Alt is how some systems spell AltGr: that types text.
    const bool ctrl = m.ctrl && !m.alt;
    const bool alt = m.alt && !m.ctrl && !m.alt_graph;

    if (key == "Enter") {
        return m.alt ? KeyDown{.codes = {}, .toggles_fullscreen = true} : KeyDown{.codes = std::string(1, ENTER)};
    }
    if (key == "Escape") {
        return KeyDown{.codes = std::string(1, ESC)};
    }
    if (key == "Backspace") {
        return KeyDown{.codes = std::string(1, BACKSPACE)};
    }
    if (key == "Tab") {
        return KeyDown{.codes = m.shift ? extended(scan::SHIFT_TAB) : std::string(1, TAB)};
    }
    if (auto scan = function_scan_code(key, m)) {
        return KeyDown{.codes = extended(*scan)};
    }
    for (const auto& [name, scan_code] : NAVIGATION) {
        if (key == name) {
            return KeyDown{.codes = extended(scan_code)};
        }
    }
    if (ctrl && key.size() == 1) {
        if (auto n = letter(key[0])) {
            return KeyDown{.codes = std::string(1, static_cast<char>(CTRL_A + *n))};
        }
    }
    // The letter key by its place: "KeyA" to "KeyZ".
    if (alt && code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return KeyDown{.codes = extended(scan::LETTERS[static_cast<std::size_t>(code[3] - 'A')])};
    }
    if (!ctrl && !alt && is_character(key)) {
        return KeyDown{.codes = cp932.from_utf8(key)};
    }
    return KeyDown{};
}

}  // namespace pc::web
