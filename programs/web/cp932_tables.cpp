// Writes the CP932 tables of the browser build from glibc's conversion, the
// one the Linux program uses, so that the page turns the same text into the
// same bytes:
//
//   cp932_tables OUTPUT_FOLDER
//
// cp932_decode.bin and cp932_encode_exceptions.bin, laid out as
// pc/text/cp932_table.h reads them.  Every character of Unicode is asked
// for its encoding; where glibc's answer is not the table's own rule (the
// first code that decodes to it), it becomes an exception.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/text/cp932_table.h"
#include "pc/text/iconv_converter.h"
#include "pc/text/shift_jis.h"
#include "programs/table_generator.h"

namespace {

using pc::text::Cp932Table;
using pc::text::IconvConverter;

constexpr unsigned BYTE_VALUES = 256;
constexpr char32_t LAST_CHARACTER = 0x10FFFF;
constexpr char32_t FIRST_SURROGATE = 0xD800;
constexpr char32_t LAST_SURROGATE = 0xDFFF;
constexpr char32_t LAST_BMP_CHARACTER = 0xFFFF;
constexpr std::size_t UTF32_BYTES = 4;

std::string utf32(char32_t c)
{
    std::string bytes(UTF32_BYTES, '\0');
    for (std::size_t i = 0; i < UTF32_BYTES; ++i) {
        bytes[i] = static_cast<char>(c >> (8 * i) & 0xFF);
    }
    return bytes;
}

// The one character that exactly these bytes decode to.
std::optional<char32_t> decoded(IconvConverter& decoder, const std::string& bytes)
{
    std::string out;
    if (decoder.convert(bytes, out).stop != IconvConverter::Stop::end || out.size() != UTF32_BYTES) {
        return std::nullopt;
    }
    char32_t c = 0;
    for (std::size_t i = UTF32_BYTES; i-- > 0;) {
        c = c << 8 | static_cast<unsigned char>(out[i]);
    }
    return c;
}

// glibc's encoding of one character, as the table writes it.
std::uint16_t encoded(IconvConverter& encoder, char32_t c)
{
    std::string out;
    if (encoder.convert(utf32(c), out).stop != IconvConverter::Stop::end) {
        return Cp932Table::NO_FORM;
    }
    switch (out.size()) {
    case 0: return Cp932Table::DROPPED;
    case 1: return static_cast<unsigned char>(out[0]);
    case 2:
        return static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1]));
    default: throw std::runtime_error("a character that glibc writes as more than two bytes");
    }
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void write_tables(const std::filesystem::path& folder)
{
    IconvConverter decoder("UTF-32LE", "CP932");
    IconvConverter encoder("CP932", "UTF-32LE");

    std::vector<std::uint8_t> decode;
    // The table's rule: the first code that decodes to a character.
    std::map<char32_t, std::uint16_t> first_code;
    const auto add = [&](std::uint16_t code, std::optional<char32_t> c) {
        if (c && *c > LAST_BMP_CHARACTER) {
            throw std::runtime_error("a CP932 code outside the Basic Multilingual Plane");
        }
        put16(decode, c ? static_cast<std::uint16_t>(*c) : Cp932Table::NO_CHARACTER);
        if (c) {
            first_code.emplace(*c, code);
        }
    };
    for (unsigned byte = 0; byte < BYTE_VALUES; ++byte) {
        add(static_cast<std::uint16_t>(byte), decoded(decoder, std::string(1, static_cast<char>(byte))));
    }
    for (unsigned lead = 0; lead < BYTE_VALUES; ++lead) {
        if (!pc::shift_jis::is_lead_byte(static_cast<std::uint8_t>(lead))) {
            continue;
        }
        for (unsigned trail = 0; trail < BYTE_VALUES; ++trail) {
            if (pc::shift_jis::is_trail_byte(static_cast<std::uint8_t>(trail))) {
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                add(static_cast<std::uint16_t>(lead << 8 | trail), decoded(decoder, pair));
            }
        }
    }

    std::vector<std::uint8_t> exceptions;
    for (char32_t c = 0; c <= LAST_CHARACTER; ++c) {
        if (c == FIRST_SURROGATE) {
            c = LAST_SURROGATE;
            continue;
        }
        const std::uint16_t code = encoded(encoder, c);
        const auto rule = first_code.find(c);
        const std::uint16_t by_rule = rule == first_code.end() ? Cp932Table::NO_FORM : rule->second;
        if (code != by_rule) {
            put16(exceptions, static_cast<std::uint16_t>(c & 0xFFFF));
            put16(exceptions, static_cast<std::uint16_t>(c >> 16));
            put16(exceptions, code);
        }
    }
    programs::write_table(folder / "cp932_decode.bin", decode);
    programs::write_table(folder / "cp932_encode_exceptions.bin", exceptions);
}

}  // namespace

int main(int argc, char** argv) { return programs::generate_tables("cp932_tables", argc, argv, write_tables); }
