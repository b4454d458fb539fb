// Conversions between code page 932 (Shift-JIS with the NEC and IBM
// extensions), the locale's charset and Unicode, through glibc iconv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/text/geta_mark.h"
#include "pc/text/iconv_converter.h"

namespace pc::text {

// Whether LC_CTYPE's charset is CP932 (or Shift_JIS taken as such); whether
// it is plain ASCII, as in the C/POSIX locale.
bool locale_is_cp932();
bool locale_is_c();

// A command-line argument from the locale's charset to CP932; in the C/POSIX
// locale the argument is taken as UTF-8.  A character with no CP932 form
// becomes GETA_MARK; a byte that is no character of the charset passes as it
// is.  In a CP932 locale the argument passes unchanged.
std::string argument_to_cp932(std::string_view argument);

// Text typed in the locale's charset (one or more whole characters) to CP932.
// A character with no CP932 form becomes GETA_MARK; a byte that is no
// character of the locale passes as it is.  In a CP932 or the C/POSIX locale
// every byte passes unchanged.
std::string locale_to_cp932(std::string_view typed);

// UTF-8 (an input method's text) to CP932, as locale_to_cp932 does.
std::string utf8_to_cp932(std::string_view utf8);

// CP932 bytes to the locale's charset, for display on a terminal; in the
// C/POSIX locale to UTF-8.  Bytes that do not form a CP932 character pass
// through as they are; a character the charset cannot show becomes '?'.  In
// a CP932 locale everything passes unchanged.
std::string cp932_to_terminal(std::string_view cp932);

// The conversions above with the charset named rather than the locale's.
std::string charset_to_cp932(std::string_view text, const char* charset);
std::string cp932_to_charset(std::string_view cp932, const char* charset);

// One double-byte CP932 code at a time to its Unicode character, for the
// DOS/V font service: the NEC and IBM extensions have no JIS X 0208 code.
class Cp932Decoder {
public:
    Cp932Decoder();

    // The character of a two-byte code (lead byte high), or nothing when
    // CP932 defines no character there.
    std::optional<char32_t> decode(std::uint16_t code);

private:
    IconvConverter to_utf32_;
};

}  // namespace pc::text
