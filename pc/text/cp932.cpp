#include "pc/text/cp932.h"

#include <langinfo.h>
#include <strings.h>

#include <array>

namespace pc::text {

namespace {

const char* const CP932 = "CP932";
// Every conversion goes through UTF-32 so that a character the target cannot
// show (replaced) is told apart from bytes the source does not allow (passed).
const char* const UTF32 = "UTF-32LE";
constexpr std::size_t UTF32_CHARACTER_BYTES = 4;
constexpr char NO_LOCALE_FORM = '?';

// Names of plain ASCII, the charset of the C and POSIX locales; glibc gives
// the first.
constexpr std::array ASCII_CHARSETS = {"ANSI_X3.4-1968", "ASCII", "US-ASCII"};
const char* const UTF8 = "UTF-8";

// Names glibc gives Shift-JIS charsets; a Shift_JIS locale is served as
// CP932, which is what DOS/V means by it.
constexpr std::array CP932_CHARSETS = {"CP932", "WINDOWS-31J", "SHIFT_JIS", "SHIFT-JIS", "SJIS", "MS_KANJI"};

const char* locale_charset() { return nl_langinfo(CODESET); }

template <std::size_t N>
bool is_one_of(const char* charset, const std::array<const char*, N>& names)
{
    for (const char* name : names) {
        if (strcasecmp(charset, name) == 0) {
            return true;
        }
    }
    return false;
}

// The charset of the command line and the terminal: the locale's, but UTF-8
// where that is plain ASCII.  ASCII is a part of UTF-8, and there, in the
// C locale of ssh sessions, containers and cron, most programs of today
// (Python's UTF-8 mode is the model) take text as UTF-8.
const char* host_charset() { return locale_is_c() ? UTF8 : locale_charset(); }

// Converts UTF-32 text that came out of a decoder, putting `replacement` in
// place of each character the encoder's charset has no form for.
void encode(IconvConverter& encoder, std::string_view utf32, std::string_view replacement, std::string& output)
{
    while (!utf32.empty()) {
        IconvConverter::Result result = encoder.convert(utf32, output);
        utf32.remove_prefix(result.consumed_bytes);
        if (result.stop == IconvConverter::Stop::end) {
            return;
        }
        output.append(replacement);
        utf32.remove_prefix(UTF32_CHARACTER_BYTES);
    }
}

// Decodes `text` from the decoder's charset and encodes it again; each byte
// the decoder rejects is passed on as it is.
std::string transcode(std::string_view text, IconvConverter& decoder, IconvConverter& encoder,
                      std::string_view replacement)
{
    std::string output;
    output.reserve(text.size());
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string utf32;
        IconvConverter::Result decoded = decoder.convert(rest, utf32);
        encode(encoder, utf32, replacement, output);
        rest.remove_prefix(decoded.consumed_bytes);
        if (decoded.stop == IconvConverter::Stop::end) {
            break;
        }
        output.push_back(rest.front());
        rest.remove_prefix(1);
    }
    return output;
}

}  // namespace

bool locale_is_cp932() { return is_one_of(locale_charset(), CP932_CHARSETS); }

bool locale_is_c() { return is_one_of(locale_charset(), ASCII_CHARSETS); }

std::string charset_to_cp932(std::string_view text, const char* charset)
{
    IconvConverter decoder(UTF32, charset);
    IconvConverter encoder(CP932, UTF32);
    return transcode(text, decoder, encoder, GETA_MARK);
}

std::string cp932_to_charset(std::string_view cp932, const char* charset)
{
    IconvConverter decoder(UTF32, CP932);
    IconvConverter encoder(charset, UTF32);
    return transcode(cp932, decoder, encoder, std::string_view(&NO_LOCALE_FORM, 1));
}

std::string argument_to_cp932(std::string_view argument)
{
    if (locale_is_cp932()) {
        return std::string(argument);
    }
    return charset_to_cp932(argument, host_charset());
}

std::string locale_to_cp932(std::string_view typed)
{
    if (locale_is_c() || locale_is_cp932()) {
        return std::string(typed);
    }
    return charset_to_cp932(typed, locale_charset());
}

std::string utf8_to_cp932(std::string_view utf8) { return charset_to_cp932(utf8, UTF8); }

std::string cp932_to_terminal(std::string_view cp932)
{
    if (locale_is_cp932()) {
        return std::string(cp932);
    }
    return cp932_to_charset(cp932, host_charset());
}

Cp932Decoder::Cp932Decoder() : to_utf32_(UTF32, CP932) {}

std::optional<char32_t> Cp932Decoder::decode(std::uint16_t code)
{
    const std::array<char, 2> bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::string utf32;
    IconvConverter::Result result = to_utf32_.convert(std::string_view(bytes.data(), bytes.size()), utf32);
    // Both bytes must make one character: a single-byte lead would give two.
    if (result.stop != IconvConverter::Stop::end || utf32.size() != UTF32_CHARACTER_BYTES) {
        return std::nullopt;
    }
    char32_t character = 0;
    for (std::size_t i = UTF32_CHARACTER_BYTES; i-- > 0;) {
        character = (character << 8) | static_cast<unsigned char>(utf32[i]);
    }
    return character;
}

}  // namespace pc::text
