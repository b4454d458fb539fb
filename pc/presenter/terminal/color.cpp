#include "pc/presenter/terminal/color.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace pc::terminal {

namespace {

constexpr int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }
constexpr int red(std::uint32_t rgb) { return channel(rgb, 16); }
constexpr int green(std::uint32_t rgb) { return channel(rgb, 8); }
constexpr int blue(std::uint32_t rgb) { return channel(rgb, 0); }

// The six levels of each axis of xterm's color cube, and where the cube and
// the 24-step grey ramp (8, 18, ... 238) begin.
constexpr std::array<int, 6> CUBE_LEVELS{0, 95, 135, 175, 215, 255};
constexpr int CUBE_FIRST = 16;
constexpr int GREY_FIRST = 232;
constexpr int GREY_STEPS = 24;
constexpr int GREY_BASE = 8;
constexpr int GREY_STEP = 10;

int nearest_cube_level(int value)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(CUBE_LEVELS.size()); ++i) {
        if (std::abs(CUBE_LEVELS[i] - value) < std::abs(CUBE_LEVELS[best] - value)) {
            best = i;
        }
    }
    return best;
}

int distance_sq(int r1, int g1, int b1, int r2, int g2, int b2)
{
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// The ANSI colors are the CGA's IRGB set: a hue from three bits (red 1,
// green 2, blue 4) at normal or bright intensity, grey being the odd one
// (dark grey is "bright black", light grey "normal white").
constexpr int ANSI_RED_BIT = 1;
constexpr int ANSI_GREEN_BIT = 2;
constexpr int ANSI_BLUE_BIT = 4;
constexpr int ANSI_WHITE = 7;
constexpr int ANSI_BRIGHT = 8;
constexpr int ANSI_BLACK_BELOW = 40;   // brightest channel under this: black
constexpr int ANSI_BRIGHT_FROM = 192;  // brightest channel from this: bright
constexpr int ANSI_GREY_LIGHT_FROM = 128;
// A hue whose brightest channel is below this is nearer black than its
// normal ANSI color, which palettes put at 170 to 205.
constexpr int ANSI_FAINT_BELOW = 128;

// SGR parameter bases.
constexpr int SGR_FOREGROUND = 30;
constexpr int SGR_BACKGROUND = 40;
constexpr int SGR_BRIGHT_FOREGROUND = 90;
constexpr int SGR_BRIGHT_BACKGROUND = 100;
constexpr int SGR_DEFAULT = 9;   // 39 / 49: the terminal's own color
constexpr int SGR_EXTENDED = 8;  // 38 / 48: followed by ;5;n or ;2;r;g;b

}  // namespace

ColorDepth detect_color_depth(const char* colorterm, const char* term, int terminfo_colors)
{
    const std::string_view ct = colorterm != nullptr ? colorterm : "";
    if (ct == "truecolor" || ct == "24bit") {
        return ColorDepth::truecolor;
    }
    const std::string_view t = term != nullptr ? term : "";
    if (terminfo_colors >= 256 || t.find("256color") != std::string_view::npos) {
        return ColorDepth::xterm256;
    }
    return ColorDepth::ansi16;
}

std::uint8_t nearest_xterm256(std::uint32_t rgb)
{
    const int r = red(rgb);
    const int g = green(rgb);
    const int b = blue(rgb);
    const int cr = nearest_cube_level(r);
    const int cg = nearest_cube_level(g);
    const int cb = nearest_cube_level(b);
    const int cube_index = CUBE_FIRST + 36 * cr + 6 * cg + cb;
    const int cube_distance = distance_sq(r, g, b, CUBE_LEVELS[cr], CUBE_LEVELS[cg], CUBE_LEVELS[cb]);

    const int mean = (r + g + b) / 3;
    int step = (mean - GREY_BASE + GREY_STEP / 2) / GREY_STEP;
    step = std::clamp(step, 0, GREY_STEPS - 1);
    const int grey = GREY_BASE + GREY_STEP * step;
    const int grey_distance = distance_sq(r, g, b, grey, grey, grey);

    return static_cast<std::uint8_t>(grey_distance < cube_distance ? GREY_FIRST + step : cube_index);
}

// Matching the 16 colors by distance would turn a dark red into black,
// losing the hue that matters most; so the hue comes from the channels
// reaching half of the brightest one, and the intensity from the brightest.
std::uint8_t nearest_ansi16(std::uint32_t rgb)
{
    const int r = red(rgb);
    const int g = green(rgb);
    const int b = blue(rgb);
    const int brightest = std::max({r, g, b});
    if (brightest < ANSI_BLACK_BELOW) {
        return 0;
    }
    int hue = 0;
    hue |= 2 * r >= brightest ? ANSI_RED_BIT : 0;
    hue |= 2 * g >= brightest ? ANSI_GREEN_BIT : 0;
    hue |= 2 * b >= brightest ? ANSI_BLUE_BIT : 0;
    if (hue == ANSI_WHITE && brightest < ANSI_BRIGHT_FROM) {
        return static_cast<std::uint8_t>(brightest >= ANSI_GREY_LIGHT_FROM ? ANSI_WHITE : ANSI_BRIGHT);
    }
    return static_cast<std::uint8_t>(hue | (brightest >= ANSI_BRIGHT_FROM ? ANSI_BRIGHT : 0));
}

TermColor ColorReducer::reduce(std::uint32_t rgb)
{
    if (depth_ == ColorDepth::truecolor) {
        return rgb & 0xFFFFFF;
    }
    auto found = reduced_.find(rgb);
    if (found != reduced_.end()) {
        return found->second;
    }
    const TermColor color = depth_ == ColorDepth::xterm256 ? nearest_xterm256(rgb) : nearest_ansi16(rgb);
    reduced_.emplace(rgb, color);
    return color;
}

bool ColorReducer::faint(std::uint32_t rgb) const
{
    if (depth_ != ColorDepth::ansi16 || std::max({red(rgb), green(rgb), blue(rgb)}) >= ANSI_FAINT_BELOW) {
        return false;
    }
    // Greys have shades of their own: black, dark grey, light grey, white.
    const int hue = nearest_ansi16(rgb) & ANSI_WHITE;
    return hue != 0 && hue != ANSI_WHITE;
}

bool ColorReducer::shows_as_background(TermColor color) const
{
    return depth_ != ColorDepth::ansi16 || color == DEFAULT_COLOR || (color & ANSI_BRIGHT) == 0;
}

void ColorReducer::append_foreground(std::string& out, TermColor color) const { append(out, color, false); }

void ColorReducer::append_background(std::string& out, TermColor color) const { append(out, color, true); }

void ColorReducer::append(std::string& out, TermColor color, bool background) const
{
    if (color == DEFAULT_COLOR) {
        out += std::to_string((background ? SGR_BACKGROUND : SGR_FOREGROUND) + SGR_DEFAULT);
        return;
    }
    switch (depth_) {
    case ColorDepth::ansi16: {
        const bool bright = (color & ANSI_BRIGHT) != 0;
        const int base = background ? (bright ? SGR_BRIGHT_BACKGROUND : SGR_BACKGROUND)
                                    : (bright ? SGR_BRIGHT_FOREGROUND : SGR_FOREGROUND);
        out += std::to_string(base + static_cast<int>(color & ANSI_WHITE));
        break;
    }
    case ColorDepth::xterm256:
        out += std::to_string((background ? SGR_BACKGROUND : SGR_FOREGROUND) + SGR_EXTENDED);
        out += ";5;";
        out += std::to_string(color);
        break;
    case ColorDepth::truecolor:
        out += std::to_string((background ? SGR_BACKGROUND : SGR_FOREGROUND) + SGR_EXTENDED);
        out += ";2;";
        out += std::to_string(red(color));
        out += ';';
        out += std::to_string(green(color));
        out += ';';
        out += std::to_string(blue(color));
        break;
    }
}

}  // namespace pc::terminal
