#include "output/shell_quoted.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace output {

namespace {

// Characters a shell gives a meaning of its own wherever they are.
constexpr std::string_view SHELL_SPECIAL = " !\"$&'()*;<=>?[\\^`|";
// ... at the start of a word only.
constexpr std::string_view SPECIAL_FIRST = "#~";
// ... as the whole word only.
constexpr std::string_view SPECIAL_ALONE = "{}";
// Characters that mean nothing between double quotes either.  A name whose
// only awkward character is an apostrophe is shown in double quotes,
// "it's.png", as coreutils shows it; its first character may also be one
// that is special only there.
constexpr std::string_view PLAIN_IN_DOUBLE_QUOTES = " %+,-./0123456789:@ABCDEFGHIJKLMNOPQRSTUVWXYZ]_"
                                                    "abcdefghijklmnopqrstuvwxyz'";

// One character of the name, or one byte that is none.
struct Piece {
    std::string_view bytes;
    bool printable;
};

std::vector<Piece> pieces_of(std::string_view name)
{
    std::vector<Piece> pieces;
    std::mbstate_t state{};
    for (std::size_t at = 0; at < name.size();) {
        wchar_t character = 0;
        const std::size_t length = std::mbrtowc(&character, name.data() + at, name.size() - at, &state);
        if (length == static_cast<std::size_t>(-2)) {
            // A character cut short by the end of the name: its bytes, each alone.
            for (; at < name.size(); ++at) {
                pieces.push_back({name.substr(at, 1), false});
            }
            break;
        }
        if (length == static_cast<std::size_t>(-1) || length == 0) {
            state = std::mbstate_t{};
            pieces.push_back({name.substr(at, 1), false});
            ++at;
            continue;
        }
        pieces.push_back({name.substr(at, length), std::iswprint(static_cast<wint_t>(character)) != 0});
        at += length;
    }
    return pieces;
}

bool is_one_of(const Piece& piece, std::string_view characters)
{
    return piece.bytes.size() == 1 && characters.find(piece.bytes[0]) != std::string_view::npos;
}

bool needs_quotes(std::string_view name, const std::vector<Piece>& pieces)
{
    if (name.empty() || is_one_of(pieces.front(), SPECIAL_FIRST) ||
        (pieces.size() == 1 && is_one_of(pieces.front(), SPECIAL_ALONE))) {
        return true;
    }
    for (const Piece& piece : pieces) {
        if (!piece.printable || is_one_of(piece, SHELL_SPECIAL)) {
            return true;
        }
    }
    return false;
}

bool fits_double_quotes(const std::vector<Piece>& pieces)
{
    bool apostrophe = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        apostrophe |= piece.bytes == "'";
        const bool ascii = piece.bytes.size() == 1 && static_cast<unsigned char>(piece.bytes[0]) < 0x80;
        const bool plain = ascii
                               ? is_one_of(piece, PLAIN_IN_DOUBLE_QUOTES) || (i == 0 && is_one_of(piece, SPECIAL_FIRST))
                               : piece.printable;
        if (!plain) {
            return false;
        }
    }
    return apostrophe;
}

// A byte as $'...' writes it: by its C name where it has one, else in octal.
void append_escaped(std::string& out, unsigned char byte)
{
    constexpr std::string_view NAMED = "\a\b\t\n\v\f\r";
    constexpr std::string_view NAMES = "abtnvfr";
    out += '\\';
    const std::size_t named = NAMED.find(static_cast<char>(byte));
    if (named != std::string_view::npos) {
        out += NAMES[named];
        return;
    }
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string shell_quoted(std::string_view name)
{
    const std::vector<Piece> pieces = pieces_of(name);
    if (!needs_quotes(name, pieces)) {
        return std::string(name);
    }
    if (fits_double_quotes(pieces)) {
        return "\"" + std::string(name) + "\"";
    }
    // Single quotes, left for $'...' where a byte cannot be shown, and for
    // \' where the name has an apostrophe.
    std::string out = "'";
    bool escaping = false;
    for (const Piece& piece : pieces) {
        if (!piece.printable) {
            if (!escaping) {
                out += "'$'";
                escaping = true;
            }
            for (char byte : piece.bytes) {
                append_escaped(out, static_cast<unsigned char>(byte));
            }
            continue;
        }
        if (piece.bytes == "'") {
            out += "'\\''";
        } else {
            if (escaping) {
                out += "''";
            }
            out += piece.bytes;
        }
        escaping = false;
    }
    out += '\'';
    return out;
}

}  // namespace output
