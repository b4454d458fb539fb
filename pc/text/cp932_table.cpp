#include "pc/text/cp932_table.h"

#include <algorithm>
#include <stdexcept>

#include "pc/text/geta_mark.h"
#include "pc/text/shift_jis.h"

namespace pc::text {

namespace {

constexpr std::size_t BYTE_VALUES = 256;
constexpr unsigned TRAIL_BYTES = 188;  // 40h-7Eh and 80h-FCh
constexpr unsigned LEAD_BYTES = 60;    // 81h-9Fh and E0h-FCh
constexpr std::size_t DECODE_ENTRIES = BYTE_VALUES + LEAD_BYTES * TRAIL_BYTES;
constexpr std::uint16_t SINGLE_BYTE_CODES = 0x100;

constexpr std::uint8_t FIRST_HIGH_LEADS = 0xE0;
constexpr unsigned LOW_LEADS = 0x9F - 0x81 + 1;
constexpr std::uint8_t FIRST_TRAIL = 0x40;
constexpr std::uint8_t DELETE = 0x7F;

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char32_t LAST_CHARACTER = 0x10FFFF;
constexpr char32_t FIRST_SURROGATE = 0xD800;
constexpr char32_t LAST_SURROGATE = 0xDFFF;

std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(read16(bytes, at)) | static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16;
}

std::size_t pair_entry(std::uint8_t lead, std::uint8_t trail)
{
    const unsigned lead_place = lead < FIRST_HIGH_LEADS ? lead - 0x81u : LOW_LEADS + (lead - FIRST_HIGH_LEADS);
    const unsigned trail_place = trail - FIRST_TRAIL - (trail > DELETE ? 1u : 0u);
    return BYTE_VALUES + lead_place * TRAIL_BYTES + trail_place;
}

// One UTF-8 sequence at the start of text, as RFC 3629 allows them: no
// overlong forms, no surrogates, nothing past U+10FFFF.  Sets length to
// the bytes it takes, or returns nothing when text starts with none.
std::optional<char32_t> utf8_character(std::string_view text, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(0);
    if (first < 0x80) {
        length = 1;
        return first;
    }
    std::size_t count = 0;
    char32_t character = 0;
    char32_t smallest = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        count = 2;
        character = first & 0x1F;
        smallest = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        count = 3;
        character = first & 0x0F;
        smallest = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        count = 4;
        character = first & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < count) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < count; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        character = character << 6 | (byte(i) & 0x3F);
    }
    if (character < smallest || character > LAST_CHARACTER ||
        (character >= FIRST_SURROGATE && character <= LAST_SURROGATE)) {
        return std::nullopt;
    }
    length = count;
    return character;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

Cp932Table::Cp932Table(std::span<const std::uint8_t> decode, std::span<const std::uint8_t> encode_exceptions)
    : decode_(decode)
{
    if (decode.size() != DECODE_ENTRIES * 2 || encode_exceptions.size() % EXCEPTION_BYTES != 0) {
        throw std::invalid_argument("CP932 tables of the wrong size");
    }
    for (std::size_t entry = 0; entry < DECODE_ENTRIES; ++entry) {
        const std::uint16_t character = read16(decode, entry * 2);
        if (character == NO_CHARACTER) {
            continue;
        }
        std::uint16_t code = 0;
        if (entry < BYTE_VALUES) {
            code = static_cast<std::uint16_t>(entry);
        } else {
            const std::size_t pair = entry - BYTE_VALUES;
            const unsigned lead_place = static_cast<unsigned>(pair / TRAIL_BYTES);
            const unsigned trail_place = static_cast<unsigned>(pair % TRAIL_BYTES);
            const unsigned lead =
                lead_place < LOW_LEADS ? 0x81 + lead_place : FIRST_HIGH_LEADS + (lead_place - LOW_LEADS);
            const unsigned trail = FIRST_TRAIL + trail_place + (FIRST_TRAIL + trail_place >= DELETE ? 1u : 0u);
            code = static_cast<std::uint16_t>(lead << 8 | trail);
        }
        encodings_.push_back(Encoding{character, code});
    }
    // The first code of a character wins: a stable sort keeps code order
    // among equal characters, and the later ones go.
    std::stable_sort(encodings_.begin(), encodings_.end(),
                     [](const Encoding& a, const Encoding& b) { return a.character < b.character; });
    encodings_.erase(std::unique(encodings_.begin(), encodings_.end(),
                                 [](const Encoding& a, const Encoding& b) { return a.character == b.character; }),
                     encodings_.end());
    std::vector<Encoding> merged;
    merged.reserve(encodings_.size() + encode_exceptions.size() / EXCEPTION_BYTES);
    auto own = encodings_.begin();
    for (std::size_t at = 0; at < encode_exceptions.size(); at += EXCEPTION_BYTES) {
        const Encoding exception{read32(encode_exceptions, at), read16(encode_exceptions, at + 4)};
        while (own != encodings_.end() && own->character < exception.character) {
            merged.push_back(*own++);
        }
        if (own != encodings_.end() && own->character == exception.character) {
            ++own;
        }
        merged.push_back(exception);
    }
    merged.insert(merged.end(), own, encodings_.end());
    encodings_ = std::move(merged);
}

std::optional<char32_t> Cp932Table::decode_byte(std::uint8_t byte) const
{
    const std::uint16_t character = read16(decode_, std::size_t{byte} * 2);
    return character == NO_CHARACTER ? std::nullopt : std::optional<char32_t>(character);
}

std::optional<char32_t> Cp932Table::decode_pair(std::uint16_t code) const
{
    const std::uint8_t lead = shift_jis::lead_byte(code);
    const std::uint8_t trail = shift_jis::trail_byte(code);
    if (!shift_jis::is_lead_byte(lead) || !shift_jis::is_trail_byte(trail)) {
        return std::nullopt;
    }
    const std::uint16_t character = read16(decode_, pair_entry(lead, trail) * 2);
    return character == NO_CHARACTER ? std::nullopt : std::optional<char32_t>(character);
}

std::string Cp932Table::from_utf8(std::string_view utf8) const
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        std::size_t length = 0;
        const std::optional<char32_t> character = utf8_character(utf8, length);
        if (!character) {
            out.push_back(utf8.front());
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(length);
        const auto found = std::lower_bound(encodings_.begin(), encodings_.end(), *character,
                                            [](const Encoding& e, char32_t c) { return e.character < c; });
        const std::uint16_t code = found != encodings_.end() && found->character == *character ? found->code : NO_FORM;
        if (code == NO_FORM) {
            out.append(GETA_MARK);
        } else if (code == DROPPED) {
            continue;
        } else if (code < SINGLE_BYTE_CODES) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(shift_jis::lead_byte(code)));
            out.push_back(static_cast<char>(shift_jis::trail_byte(code)));
        }
    }
    return out;
}

std::string Cp932Table::to_utf8(std::string_view cp932) const
{
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    std::size_t i = 0;
    while (i < cp932.size()) {
        const auto byte = static_cast<std::uint8_t>(cp932[i]);
        if (shift_jis::is_lead_byte(byte) && i + 1 < cp932.size()) {
            const auto code = static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(cp932[i + 1]));
            if (const std::optional<char32_t> character = decode_pair(code)) {
                append_utf8(out, *character);
                i += 2;
                continue;
            }
        }
        append_utf8(out, decode_byte(byte).value_or(REPLACEMENT_CHARACTER));
        ++i;
    }
    return out;
}

}  // namespace pc::text
