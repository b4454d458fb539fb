// The console codes of keys as DOS direct console input returns them, that
// every presenter turning its own keys into console input gives: the control
// characters of Enter, Esc, Backspace, Tab and Ctrl+letter, and a key
// without a character as 00h and then its scan code (scan_codes.h).
#pragma once

#include <cstdint>
#include <string>

namespace pc::console_key {

// What a key without a character leads with.
inline constexpr char EXTENDED_KEY = '\0';

inline constexpr char ENTER = '\x0D';
inline constexpr char ESC = '\x1B';
inline constexpr char BACKSPACE = '\x08';
inline constexpr char TAB = '\x09';
// Ctrl+A is 01h, on to Ctrl+Z, 1Ah.
inline constexpr char CTRL_A = '\x01';

inline std::string extended(std::uint8_t scan_code) { return std::string{EXTENDED_KEY, static_cast<char>(scan_code)}; }

}  // namespace pc::console_key
