// The colors a terminal can be asked for: 24-bit RGB, an index into the
// xterm 256-color palette, or one of the 16 ANSI colors, and the SGR
// parameters that select each as a cell's foreground or background.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace pc::terminal {

enum class ColorDepth { ansi16, xterm256, truecolor };

// What a cell half shows, after reduction to the terminal's depth: 0x00RRGGBB
// in truecolor, else a palette index; or the terminal's own background.
using TermColor = std::uint32_t;
inline constexpr TermColor DEFAULT_COLOR = 0xFF000000;

// The depth from $COLORTERM, $TERM and terminfo's `colors` (-1 if unknown).
ColorDepth detect_color_depth(const char* colorterm, const char* term, int terminfo_colors);

// The xterm palette entry nearest to rgb among the 6x6x6 cube (16-231) and
// the grey ramp (232-255); entries 0-15 are left out, since each user sets
// those to taste.
std::uint8_t nearest_xterm256(std::uint32_t rgb);

// The ANSI color (0-7 normal, 8-15 bright) of rgb's hue and intensity.
std::uint8_t nearest_ansi16(std::uint32_t rgb);

// Reduces picture colors to one depth, remembering the few a frame uses.
class ColorReducer {
public:
    explicit ColorReducer(ColorDepth depth) : depth_(depth) {}

    ColorDepth depth() const { return depth_; }
    TermColor reduce(std::uint32_t rgb);

    // Whether rgb is too dark for a color of its own at this depth.  With
    // 16 colors a dark color of a hue can only be that hue's normal ANSI
    // color, which common palettes make hardly darker than the bright one
    // (xterm's red 205,0,0 against 255,0,0 is 1.46 : 1 in contrast): beside
    // it, it would look the same.  Such a color is drawn as a smaller
    // shape in its hue where the picture has room for one, else as black,
    // which every palette keeps at least 3 : 1 from a bright color.
    bool faint(std::uint32_t rgb) const;

    // Whether a cell's background can show color.  With 16 colors the
    // bright half is safe only as a foreground: the Linux console takes the
    // bright backgrounds (SGR 100-107) for the normal ones (40-47), and an
    // 8-color terminal has none; a bright color as a background would
    // show as its normal twin, a bright red as a dark one.
    bool shows_as_background(TermColor color) const;

    // Appends the SGR parameters ("38;2;r;g;b", "48;5;n", "39", ...) that
    // select color as the foreground or the background.
    void append_foreground(std::string& out, TermColor color) const;
    void append_background(std::string& out, TermColor color) const;

private:
    void append(std::string& out, TermColor color, bool background) const;

    ColorDepth depth_ = ColorDepth::truecolor;
    std::unordered_map<std::uint32_t, TermColor> reduced_;
};

}  // namespace pc::terminal
