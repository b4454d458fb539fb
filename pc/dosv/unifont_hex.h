// GNU Unifont's hex format: one glyph a line, "XXXX:" and the code point,
// then the rows as hex digits, 32 digits for an 8-dot-wide glyph and 64 for
// a 16-dot-wide one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dosv/cell_pattern.h"

namespace pc {

class UnifontHex {
public:
    // Keeps the 16-dot-wide glyphs of the file; throws FontUnreadable.
    explicit UnifontHex(const std::string& path);

    // Parses hex lines from memory; lines of another shape are skipped.
    static UnifontHex from_text(std::string_view text);

    // The 16-dot-wide glyph of a character, or nothing.
    std::optional<CellPattern> cell(char32_t character) const;

private:
    UnifontHex() = default;

    struct Glyph {
        char32_t character = 0;
        CellPattern pattern;
    };
    std::vector<Glyph> wide_glyphs_;  // in order of character
};

}  // namespace pc
