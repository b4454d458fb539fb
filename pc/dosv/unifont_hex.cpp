#include "pc/dosv/unifont_hex.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "pc/dosv/dosv_font.h"

namespace pc {

namespace {

constexpr std::size_t WIDE_GLYPH_DIGITS = CellPattern::BYTES * 2;
constexpr int HEX_BASE = 16;

template <typename Number>
bool parse_hex(std::string_view digits, Number& number)
{
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, number, HEX_BASE);
    return error == std::errc() && stop == end;
}

}  // namespace

UnifontHex::UnifontHex(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        throw FontUnreadable(path + ": cannot be opened");
    }
    std::string text(std::filesystem::file_size(path), '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        throw FontUnreadable(path + ": cannot be read");
    }
    *this = from_text(text);
    if (wide_glyphs_.empty()) {
        throw FontUnreadable(path + ": holds no 16-dot glyph");
    }
}

UnifontHex UnifontHex::from_text(std::string_view text)
{
    UnifontHex font;
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || line.size() - colon - 1 != WIDE_GLYPH_DIGITS) {
            continue;
        }
        Glyph glyph;
        std::uint32_t character = 0;
        bool valid = parse_hex(line.substr(0, colon), character);
        std::string_view digits = line.substr(colon + 1);
        for (std::size_t i = 0; valid && i < CellPattern::BYTES; ++i) {
            valid = parse_hex(digits.substr(i * 2, 2), glyph.pattern.bytes[i]);
        }
        if (valid) {
            glyph.character = character;
            font.wide_glyphs_.push_back(glyph);
        }
    }
    const auto by_character = [](const Glyph& a, const Glyph& b) { return a.character < b.character; };
    std::stable_sort(font.wide_glyphs_.begin(), font.wide_glyphs_.end(), by_character);
    return font;
}

std::optional<CellPattern> UnifontHex::cell(char32_t character) const
{
    const auto found = std::lower_bound(wide_glyphs_.begin(), wide_glyphs_.end(), character,
                                        [](const Glyph& glyph, char32_t wanted) { return glyph.character < wanted; });
    if (found == wide_glyphs_.end() || found->character != character) {
        return std::nullopt;
    }
    return found->pattern;
}

}  // namespace pc
