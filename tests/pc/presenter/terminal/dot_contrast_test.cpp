// A lit and an unlit dot side by side in 16 colors, as fonts draw the
// glyphs the encoder writes for them: over the area the lit dot inks, the
// two must differ by 3 : 1 in mean luminance, as the half blocks and the
// square dots do.  Drawn from Unifont's bitmaps and from DejaVu Sans Mono,
// the font of the docs' terminal pictures, at its size there.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/presenter/terminal/cell_picture.h"
#include "pc/presenter/terminal/color.h"
#include "pc/presenter/terminal/screen_encoder.h"
#include "tests/pc/presenter/terminal/palettes.h"
#include "tests/support/child_process.h"

namespace pc::terminal {
namespace {

constexpr std::uint32_t LED_OFF = 0x510000;  // DAC 20 of 63
constexpr std::uint32_t LED_ON = 0xFF0000;
constexpr std::uint32_t BLACK = 0x000000;

using testing::luminance;

// How much of each pixel of a character cell a glyph covers, 0 to 1.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<double> amount;

    double at(int x, int y) const { return amount[static_cast<std::size_t>(y * width + x)]; }
};

// The code points the encoder writes for a lit dot and for an unlit one
// at scale 2 in 16 colors, in the order they appear.
std::vector<char32_t> dot_glyphs()
{
    ColorReducer reducer(ColorDepth::ansi16);
    ScreenEncoder encoder(reducer);
    CellPicture picture(DOT_MATRIX_LOOK);
    encoder.resize(4, 1);
    picture.fit(4, 1);
    Frame frame;
    frame.width = 16;
    frame.height = 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            frame.rgb.push_back(x < 8 ? LED_ON : LED_OFF);
        }
    }
    frame.colors.assign(frame.rgb.size(), 0);
    frame.row_changed.assign(8, 1);
    picture.update(frame, reducer);
    std::string out;
    encoder.encode(picture, out);
    std::vector<char32_t> glyphs;
    for (std::size_t i = 0; i < out.size();) {
        const auto lead = static_cast<unsigned char>(out[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length > 1) {
            char32_t code = lead & (0x7F >> length);
            for (int k = 1; k < length; ++k) {
                code = (code << 6) | (static_cast<unsigned char>(out[i + static_cast<std::size_t>(k)]) & 0x3F);
            }
            glyphs.push_back(code);
        }
        i += static_cast<std::size_t>(length);
    }
    return glyphs;
}

// Unifont's 8 x 16 bitmap of the code point, if the font is installed.
std::optional<Coverage> unifont_glyph(char32_t code)
{
    std::ifstream hex("/usr/share/unifont/unifont.hex");
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, "%04X:", static_cast<unsigned>(code));
    for (std::string line; std::getline(hex, line);) {
        if (line.rfind(wanted, 0) != 0 || line.size() != 5 + 32) {
            continue;
        }
        Coverage glyph{8, 16, {}};
        for (int row = 0; row < 16; ++row) {
            const int bits = std::stoi(line.substr(5 + 2 * static_cast<std::size_t>(row), 2), nullptr, 16);
            for (int x = 0; x < 8; ++x) {
                glyph.amount.push_back((bits >> (7 - x)) & 1);
            }
        }
        return glyph;
    }
    return std::nullopt;
}

// The font file fontconfig gives for family, if it gives that family.
std::optional<std::string> font_file(const std::string& family)
{
    if (!ravik_test::installed("fc-match")) {
        std::printf("%s: not looked for, as fc-match (fontconfig) is not installed\n", family.c_str());
        return std::nullopt;
    }
    const ravik_test::Outcome found = ravik_test::run({.words = {"fc-match", "-f", "%{family}\n%{file}", family}});
    std::istringstream lines(found.output);
    std::string got_family;
    std::string file;
    if (!found.exited || found.status != 0 || !std::getline(lines, got_family) || !std::getline(lines, file) ||
        got_family.rfind(family, 0) != 0) {
        return std::nullopt;
    }
    return file;
}

// The glyph as FreeType renders it, antialiased, in a cell of the font's
// advance and line height at pixels per em, its baseline where a terminal
// puts it.
std::optional<Coverage> rendered_glyph(const std::string& file, int pixels, char32_t code)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return std::nullopt;
    }
    std::optional<Coverage> glyph;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, pixels) == 0 &&
        FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
        const auto& metrics = face->size->metrics;
        const int ascender = static_cast<int>(metrics.ascender >> 6);
        Coverage cell{static_cast<int>(face->glyph->advance.x >> 6),
                      static_cast<int>((metrics.ascender - metrics.descender) >> 6),
                      {}};
        cell.amount.assign(static_cast<std::size_t>(cell.width * cell.height), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
            for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                const int x = face->glyph->bitmap_left + column;
                const int y = ascender - face->glyph->bitmap_top + row;
                if (x >= 0 && x < cell.width && y >= 0 && y < cell.height) {
                    cell.amount[static_cast<std::size_t>(y * cell.width + x)] =
                        bitmap.buffer[row * bitmap.pitch + column] / 255.0;
                }
            }
        }
        glyph = cell;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
}

// The mean luminance of a cell drawing mark in color on background, over
// the pixels area covers, each weighted by how much of it area covers; the
// mark's edge mixes its color with the background's in linear light.
double mean_luminance(const Coverage& mark, std::uint32_t color, std::uint32_t background, const Coverage& area)
{
    double sum = 0;
    double weight = 0;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const double a = mark.at(x, y);
            sum += area.at(x, y) * (a * luminance(color) + (1 - a) * luminance(background));
            weight += area.at(x, y);
        }
    }
    return sum / weight;
}

TEST(DotContrast, ALitAndAnUnlitDotDifferByThreeToOneInSixteenColors)
{
    const std::vector<char32_t> glyphs = dot_glyphs();
    ASSERT_EQ(glyphs.size(), 2U);
    ASSERT_EQ(glyphs[0], U'\u25CF');
    const char32_t lit_glyph = glyphs[0];
    const char32_t unlit_glyph = glyphs[1];

    // The docs' pictures: xterm -fa 'DejaVu Sans Mono' -fs 9, 12 pixels at
    // 96 dots an inch.
    constexpr int DEJAVU_PIXELS = 12;
    struct Font {
        std::string name;
        std::function<std::optional<Coverage>(char32_t)> glyph;
    };
    std::vector<Font> fonts{{"Unifont", unifont_glyph}};
    if (const auto dejavu = font_file("DejaVu Sans Mono")) {
        fonts.push_back({"DejaVu Sans Mono",
                         [file = *dejavu](char32_t code) { return rendered_glyph(file, DEJAVU_PIXELS, code); }});
    }
    // xterm's 16 colors, and Tango's (GNOME Terminal, Terminator, Tilix),
    // the gap in each palette's black.  Tango's is a grey, 2E3436h, which
    // keeps even an empty cell within 3.06 : 1 of its bright red: there the
    // figure is told, not held to 3 : 1.
    struct Palette {
        const char* name;
        testing::Palette16 rgb;
        bool required;
    };
    const Palette palettes[] = {{"xterm", testing::XTERM_PALETTE, true}, {"Tango", testing::TANGO_PALETTE, false}};
    ColorReducer reducer(ColorDepth::ansi16);
    const TermColor lit = reducer.reduce(LED_ON);
    const TermColor unlit = reducer.reduce(LED_OFF);
    const TermColor gap = reducer.reduce(BLACK);
    ASSERT_LT(lit, 16U);
    ASSERT_LT(unlit, 16U);
    ASSERT_LT(gap, 16U);
    int measured = 0;
    for (const Font& font : fonts) {
        const auto lit_mark = font.glyph(lit_glyph);
        const auto unlit_mark = font.glyph(unlit_glyph);
        if (!lit_mark || !unlit_mark) {
            std::printf("%s: not installed, or without the glyphs\n", font.name.c_str());
            continue;
        }
        ++measured;
        for (const Palette& palette : palettes) {
            const std::uint32_t background = palette.rgb[gap];
            const double lit_luminance = mean_luminance(*lit_mark, palette.rgb[lit], background, *lit_mark);
            const double unlit_luminance = mean_luminance(*unlit_mark, palette.rgb[unlit], background, *lit_mark);
            const double contrast = (lit_luminance + 0.05) / (unlit_luminance + 0.05);
            std::printf("%s in %s's palette: %.2f : 1\n", font.name.c_str(), palette.name, contrast);
            if (palette.required) {
                EXPECT_GE(contrast, 3.0) << font.name << " in " << palette.name << "'s palette";
            }
        }
    }
    if (measured == 0) {
        GTEST_SKIP() << "neither Unifont nor DejaVu Sans Mono is installed";
    }
}

}  // namespace
}  // namespace pc::terminal
