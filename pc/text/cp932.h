// Conversions between code page 932 (Shift-JIS with the NEC and IBM
// extensions), the locale's charset and Unicode, through glibc iconv.
#pragma once

#include <string>
#include <string_view>

namespace pc::text {

// 〓, what a character without a CP932 form becomes.
inline constexpr std::string_view GETA_MARK = "\x81\xAC";

// True when LC_CTYPE's charset is CP932 (or Shift_JIS taken as such), or the
// C/POSIX locale, where bytes pass unchanged.
bool locale_is_cp932();
bool locale_is_c();

// A command-line argument from the locale's charset to CP932.  A character
// with no CP932 form becomes GETA_MARK; an argument that is not valid text
// in the locale, or any argument in the C/POSIX locale, passes unchanged.
std::string argument_to_cp932(std::string_view argument);

// Text typed in the locale's charset (one or more whole characters) to CP932.
std::string locale_to_cp932(std::string_view typed);

// UTF-8 (an input method's text) to CP932.
std::string utf8_to_cp932(std::string_view utf8);

// CP932 bytes to the locale's charset, for display on a terminal.  Bytes that
// do not form a CP932 character pass through as they are.
std::string cp932_to_locale(std::string_view cp932);

}  // namespace pc::text
