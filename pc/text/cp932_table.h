// Code page 932 from tables instead of iconv, for a build whose C library
// has no CP932 (the browser's): the tables are written at build time from
// glibc's own conversion (programs/web/cp932_tables.cpp), so that the same
// text gives the same bytes as pc/text/cp932.h gives in a UTF-8 locale.
//
// The decode table: a 16-bit Unicode value (little-endian) for each byte
// 00h-FFh, then for each lead byte (81h-9Fh, E0h-FCh) one for each trail
// byte (40h-7Eh, 80h-FCh); NO_CHARACTER where CP932 has none.  CP932 maps
// nothing outside the Basic Multilingual Plane.
//
// Encoding takes, for each character, the first code that decodes to it
// (single bytes first, then the two-byte codes in ascending order), except
// where the exceptions say otherwise: entries of a 32-bit character and a
// 16-bit code, both little-endian, in ascending order of character.  A code
// below 100h is a single byte; NO_FORM means the character has none (it
// becomes 〓), DROPPED that glibc writes nothing for it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc::text {

class Cp932Table {
public:
    static constexpr std::uint16_t NO_CHARACTER = 0xFFFF;
    static constexpr std::uint16_t NO_FORM = 0xFFFF;
    static constexpr std::uint16_t DROPPED = 0xFFFE;
    static constexpr std::size_t EXCEPTION_BYTES = 6;

    Cp932Table(std::span<const std::uint8_t> decode, std::span<const std::uint8_t> encode_exceptions);

    // The character of a single byte, or of a two-byte code (lead byte
    // high), or nothing when CP932 defines none there.
    std::optional<char32_t> decode_byte(std::uint8_t byte) const;
    std::optional<char32_t> decode_pair(std::uint16_t code) const;

    // UTF-8 to CP932 as glibc converts it: a character with no CP932 form
    // becomes 〓; each byte that begins no valid UTF-8 sequence passes as
    // it is.
    std::string from_utf8(std::string_view utf8) const;

    // CP932 to UTF-8 for the eye: a byte that is no character of CP932
    // shows as U+FFFD, as a UTF-8 terminal shows such a byte.
    std::string to_utf8(std::string_view cp932) const;

private:
    struct Encoding {
        char32_t character;
        std::uint16_t code;
    };

    std::span<const std::uint8_t> decode_;
    // Every character that has an entry, in ascending order.
    std::vector<Encoding> encodings_;
};

}  // namespace pc::text
