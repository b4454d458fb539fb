// A 16-dot bitmap font (PCF, gzip-compressed as X11 installs it) opened
// with FreeType: full-width (16 x 16) or half-width (8 x 16) glyphs.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/dosv/cell_pattern.h"
#include "pc/dosv/dosv_font.h"

namespace pc {

class FreeTypeLibrary {
public:
    FreeTypeLibrary();  // throws FontUnreadable
    FT_Library get() const { return library_.get(); }

private:
    struct Done {
        void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    };
    std::unique_ptr<FT_LibraryRec_, Done> library_;
};

class BitmapFace {
public:
    // What the face's character codes are.
    enum class Encoding {
        jis_x0208,  // row + 20h high, cell + 20h low, as the JIS code is written
        jis_x0201,  // the single byte: Roman 20h-7Eh, katakana A1h-DFh
        unicode,
    };

    // Reads the whole file into memory first: FreeType's gzip stream starts
    // again from the top on every backward seek, which makes looking up
    // glyphs out of order take seconds.  The library must outlive the face.
    // Throws FontUnreadable.
    BitmapFace(const FreeTypeLibrary& library, const std::string& path, Encoding encoding);

    // The glyph of a character code, placed in the cell as the designer put
    // it in the font's 16-dot-high cell, or nothing when the face has no
    // glyph of the cell's width for it: 16 dots for cell, 8 for half_cell.
    std::optional<CellPattern> cell(std::uint32_t char_code) const;
    std::optional<HalfCellPattern> half_cell(std::uint32_t char_code) const;

private:
    template <typename Pattern>
    std::optional<Pattern> placed_glyph(std::uint32_t char_code) const;
    struct Done {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };
    void select_charmap(const std::string& path, Encoding encoding);

    std::vector<FT_Byte> file_bytes_;  // FreeType reads the face from here
    std::unique_ptr<FT_FaceRec_, Done> face_;
    int ascent_dots_ = 0;  // from the top of the cell to the baseline
};

}  // namespace pc
