// The colours a terminal can be asked for: 24-bit RGB, an index into the
// xterm 256-colour palette, or one of the 16 ANSI colours, and the SGR
// parameters that select each as a cell's foreground or background.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace pc::terminal {

enum class ColourDepth { ansi16, xterm256, truecolour };

// What a cell half shows, after reduction to the terminal's depth: 0x00RRGGBB
// in truecolour, else a palette index; or the terminal's own background.
using TermColour = std::uint32_t;
inline constexpr TermColour DEFAULT_COLOUR = 0xFF000000;

// The depth from $COLORTERM, $TERM and terminfo's `colors` (-1 if unknown).
ColourDepth detect_colour_depth(const char* colorterm, const char* term, int terminfo_colours);

// The xterm palette entry nearest to rgb among the 6x6x6 cube (16-231) and
// the grey ramp (232-255); entries 0-15 are left out, since each user sets
// those to taste.
std::uint8_t nearest_xterm256(std::uint32_t rgb);

// The ANSI colour (0-7 normal, 8-15 bright) of rgb's hue and intensity.
std::uint8_t nearest_ansi16(std::uint32_t rgb);

// Reduces picture colours to one depth, remembering the few a frame uses.
class ColourReducer {
public:
    explicit ColourReducer(ColourDepth depth) : depth_(depth) {}

    ColourDepth depth() const { return depth_; }
    TermColour reduce(std::uint32_t rgb);

    // Whether rgb is too dark for a colour of its own at this depth.  With
    // 16 colours a dark colour of a hue can only be that hue's normal ANSI
    // colour, which common palettes make hardly darker than the bright one
    // (xterm's red 205,0,0 against 255,0,0 is 1.46 : 1 in contrast): beside
    // it, it would look the same.  Such a colour is drawn as a smaller
    // shape in its hue where the picture has room for one, else as black,
    // which every palette keeps at least 3 : 1 from a bright colour.
    bool faint(std::uint32_t rgb) const;

    // Whether a cell's background can show colour.  With 16 colours the
    // bright half is safe only as a foreground: the Linux console takes the
    // bright backgrounds (SGR 100-107) for the normal ones (40-47), and an
    // 8-colour terminal has none; a bright colour as a background would
    // show as its normal twin, a lit LED as an unlit one.
    bool shows_as_background(TermColour colour) const;

    // Appends the SGR parameters ("38;2;r;g;b", "48;5;n", "39", ...) that
    // select colour as the foreground or the background.
    void append_foreground(std::string& out, TermColour colour) const;
    void append_background(std::string& out, TermColour colour) const;

private:
    void append(std::string& out, TermColour colour, bool background) const;

    ColourDepth depth_ = ColourDepth::truecolour;
    std::unordered_map<std::uint32_t, TermColour> reduced_;
};

}  // namespace pc::terminal
