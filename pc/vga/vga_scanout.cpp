// Scanout: what the monitor shows, from the device state alone.
//
// The CRTC walks memory addresses (vga.h, CrtcAddressing).  In graphics
// each plane address gives eight pixels, one bit per plane; in text the
// address gives the character (plane 0) and attribute (plane 1), and the
// character's scanline comes from the font in plane 2, 32 bytes per
// character.  The 4-bit color then goes through Color Plane Enable, the
// palette register, Color Select and the PEL mask to a DAC entry.
//
// Not shown: the cursor, blinking, horizontal pixel panning, split screen
// (line compare) and the 256-color modes.
#include <bit>
#include <cstring>

#include "pc/vga/scanout.h"
#include "pc/vga/vga.h"

namespace pc {

namespace {

static_assert(std::endian::native == std::endian::little, "pixels are assembled in little-endian words");

constexpr int PIXELS_PER_BYTE = 8;
constexpr int FONT_BYTES_PER_CHAR = 32;
constexpr std::uint32_t FONT_MAP_16K = 0x4000;
constexpr std::uint32_t FONT_MAP_8K = 0x2000;
constexpr std::uint8_t ATTR_FOREGROUND = 0x0F;
constexpr std::uint8_t ATTR_FONT_SELECT = 0x08;
constexpr int ATTR_BACKGROUND_SHIFT = 4;
constexpr std::uint8_t BACKGROUND_WITH_BLINK = 0x07;
constexpr std::uint8_t BACKGROUND_NO_BLINK = 0x0F;
// Line graphics: characters C0h-DFh extend their eighth dot into the ninth.
constexpr std::uint8_t LINE_GRAPHICS_FIRST = 0xC0;
constexpr std::uint8_t LINE_GRAPHICS_LAST = 0xDF;

// Byte b of a plane spread to eight pixel bytes, leftmost (bit 7) first.
constexpr std::array<std::uint64_t, 256> make_pixel_spread()
{
    std::array<std::uint64_t, 256> spread{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int pixel = 0; pixel < PIXELS_PER_BYTE; ++pixel) {
            if ((byte >> (PIXELS_PER_BYTE - 1 - pixel)) & 1) {
                spread[byte] |= std::uint64_t{1} << (8 * pixel);
            }
        }
    }
    return spread;
}
constexpr std::array<std::uint64_t, 256> PIXEL_SPREAD = make_pixel_spread();

// A 4-bit mask in each of eight pixel bytes.
constexpr std::uint64_t repeat_in_pixels(std::uint8_t mask) { return mask * 0x0101010101010101ull; }

// Character Map Select's 3-bit map number as an offset into plane 2.
constexpr std::uint32_t font_map_offset(std::uint8_t map)
{
    return (map & 0x03) * FONT_MAP_16K + (map >> 2) * FONT_MAP_8K;
}

// Store a value and remember whether it changed.
template <typename T>
void put(T& slot, T value, bool& changed)
{
    changed |= slot != value;
    slot = value;
}

}  // namespace

void Vga::scanout(Frame& frame) const { scan(frame, nullptr); }

void Vga::scanout(Scanout& scanout) const { scan(scanout.frame_, &scanout); }

void Vga::scan(Frame& frame, Scanout* kept) const
{
    close_generation();
    const int width = timing_.char_clocks_visible * (atc_.graphics ? PIXELS_PER_BYTE : timing_.dots_per_char);
    const int height = timing_.lines_visible;
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const bool fill_rgb = frame.wants_rgb || !atc_.graphics;
    const bool resized = frame.width != width || frame.height != height || frame.colors.size() != pixels ||
                         (fill_rgb && frame.rgb.size() != pixels);
    if (resized) {
        frame.width = width;
        frame.height = height;
        frame.colors.assign(pixels, 0);
        if (fill_rgb) {
            frame.rgb.assign(pixels, 0);
        }
        // The pixels are blank now, whatever the planes they came from.
        if (kept != nullptr) {
            kept->planes_.clear();
        }
    }
    if (!fill_rgb) {
        frame.rgb = {};
    }
    frame.row_changed.assign(static_cast<std::size_t>(height), 0);
    frame.changed_groups.clear();

    // With the palette cut off from the display (attribute index bit 5
    // clear) the screen shows the overscan color; with the sequencer's
    // screen off it is black.
    std::array<std::uint32_t, 16> rgb_of_color{};
    for (std::uint8_t color = 0; color < rgb_of_color.size(); ++color) {
        if (seq_.screen_off) {
            rgb_of_color[color] = 0;
        } else if (!atc_.palette_to_display) {
            rgb_of_color[color] = dac_rgb(atc_.overscan);
        } else {
            rgb_of_color[color] = dac_rgb(attribute_to_dac(color));
        }
    }

    if (atc_.graphics) {
        // The frame's own pixels tell what changed where they show the
        // colors of now.
        const bool pixels_known = !resized && frame.palette == rgb_of_color;
        scan_graphics(frame, rgb_of_color, pixels_known, kept);
    } else {
        if (kept != nullptr) {
            kept->planes_.clear();
        }
        scan_text(frame, rgb_of_color);
    }
    frame.palette = rgb_of_color;
    if (resized) {
        frame.row_changed.assign(static_cast<std::size_t>(height), 1);
    }
}

namespace {

// The most character clocks a line can have: Horizontal Display End is 8 bits.
constexpr std::size_t MAX_GROUPS = 256;

// What a graphics scanout knows of the frame's pixels before it starts:
// nothing (a new size or new colors), that they are the picture of the
// last scanout in today's colors, or also the plane bytes that each group
// was made from.
enum class Known : std::uint8_t { nothing, pixels, planes };

// One line of a graphics scanout: the plane bytes of each group of eight
// pixels, what the frame saw of them last time, and where its pixels go.
struct LineScan {
    const std::uint32_t* cells;
    std::uint32_t* source;
    std::uint8_t* colors;
    std::uint32_t* rgb;  // null where the frame holds no RGB
    const std::array<std::uint32_t, 16>& rgb_of_color;
    std::uint64_t plane_enable;
    int groups;
    std::uint32_t first_group;
};

// Turns the groups whose plane bytes changed into pixels, lists those whose
// pixels changed, and says whether any did.  Where the pixels are known, an
// unchanged group is skipped and the RGB changes exactly where the color
// numbers do.  Where they are not, without RGB to tell, every group redone
// counts as changed.
template <Known K, bool FillRgb>
bool scan_groups(const LineScan& line, std::vector<std::uint32_t>& changed_groups)
{
    constexpr bool pixels_known = K != Known::nothing;
    bool line_changed = false;
    for (int g = 0; g < line.groups; ++g) {
        const std::uint32_t planes = line.cells[g];
        if (K == Known::planes && planes == line.source[g]) {
            continue;
        }
        line.source[g] = planes;
        const std::uint64_t eight = (PIXEL_SPREAD[planes & 0xFF] | (PIXEL_SPREAD[(planes >> 8) & 0xFF] << 1) |
                                     (PIXEL_SPREAD[(planes >> 16) & 0xFF] << 2) | (PIXEL_SPREAD[planes >> 24] << 3)) &
                                    line.plane_enable;
        std::uint8_t* colors = line.colors + static_cast<std::ptrdiff_t>(g) * PIXELS_PER_BYTE;
        std::uint64_t before = 0;
        std::memcpy(&before, colors, sizeof before);
        bool changed = before != eight;
        if (pixels_known && !changed) {
            continue;
        }
        std::memcpy(colors, &eight, sizeof eight);
        if constexpr (FillRgb) {
            std::uint32_t* rgb = line.rgb + static_cast<std::ptrdiff_t>(g) * PIXELS_PER_BYTE;
            for (int pixel = 0; pixel < PIXELS_PER_BYTE; ++pixel) {
                if (pixels_known) {
                    rgb[pixel] = line.rgb_of_color[colors[pixel]];
                } else {
                    put(rgb[pixel], line.rgb_of_color[colors[pixel]], changed);
                }
            }
        } else {
            changed = true;
        }
        if (changed) {
            changed_groups.push_back(line.first_group + static_cast<std::uint32_t>(g));
            line_changed = true;
        }
    }
    return line_changed;
}

template <Known K>
bool scan_line(const LineScan& line, bool fill_rgb, std::vector<std::uint32_t>& changed_groups)
{
    return fill_rgb ? scan_groups<K, true>(line, changed_groups) : scan_groups<K, false>(line, changed_groups);
}

bool scan_line(Known known, const LineScan& line, bool fill_rgb, std::vector<std::uint32_t>& changed_groups)
{
    switch (known) {
    case Known::planes: return scan_line<Known::planes>(line, fill_rgb, changed_groups);
    case Known::pixels: return scan_line<Known::pixels>(line, fill_rgb, changed_groups);
    case Known::nothing: break;
    }
    return scan_line<Known::nothing>(line, fill_rgb, changed_groups);
}

}  // namespace

void Vga::scan_graphics(Frame& frame, const std::array<std::uint32_t, 16>& rgb_of_color, bool pixels_known,
                        Scanout* kept) const
{
    const CrtcAddressing& walk = crtc_.addressing;
    const std::uint64_t plane_enable = repeat_in_pixels(atc_.color_plane_enable);
    const int groups = timing_.char_clocks_visible;
    const std::size_t sources = static_cast<std::size_t>(groups) * static_cast<std::size_t>(frame.height);

    // The pixels of a group depend on its plane bytes and the colors alone:
    // where both are as the last scanout into a kept frame saw them, the
    // frame already holds the right pixels.  With the same VGA and CRTC, a
    // line whose memory blocks were not written since is not even looked
    // at.  A frame not kept is compared with as it is.
    Known known = pixels_known ? Known::pixels : Known::nothing;
    bool same_layout = false;
    std::array<std::uint32_t, MAX_GROUPS> unkept_line;
    std::uint32_t* line_source = unkept_line.data();
    std::size_t source_step = 0;
    if (kept != nullptr) {
        known = kept->planes_.size() == sources && frame.palette == rgb_of_color &&
                        kept->plane_enable_ == atc_.color_plane_enable
                    ? Known::planes
                    : Known::nothing;
        same_layout = known == Known::planes && kept->device_ == id_ && kept->crtc_ == crtc_.registers;
        if (known != Known::planes) {
            kept->planes_.assign(sources, 0);
            kept->plane_enable_ = atc_.color_plane_enable;
        }
        line_source = kept->planes_.data();
        source_step = static_cast<std::size_t>(groups);
    }
    frame.groups_known = true;

    const bool fill_rgb = frame.wants_rgb;
    std::array<std::uint32_t, MAX_GROUPS> gathered;
    std::uint32_t row_address = walk.start_address;
    for (int y = 0, line_in_row = 0; y < frame.height; ++y, line_source += source_step) {
        if (line_in_row == walk.lines_per_row) {
            row_address += walk.row_step;
            line_in_row = 0;
        }
        ++line_in_row;

        // In byte mode a line's plane bytes lie side by side; otherwise they
        // are gathered first.
        const std::uint32_t first = walk.plane_address(row_address);
        const bool contiguous =
            !walk.word_mode && !walk.double_word_mode && first + static_cast<std::uint32_t>(groups) <= PLANE_BYTES;
        if (same_layout && contiguous && !written_since(first, groups, kept->generation_)) {
            continue;
        }
        const std::uint32_t* cells = &vram_[first];
        if (!contiguous) {
            for (int g = 0; g < groups; ++g) {
                const std::uint32_t address = row_address + static_cast<std::uint32_t>(g);
                gathered[static_cast<std::size_t>(g)] = vram_[walk.plane_address(address)];
            }
            cells = gathered.data();
        }
        const std::size_t line_bytes = static_cast<std::size_t>(groups) * sizeof *line_source;
        if (known == Known::planes && std::memcmp(cells, line_source, line_bytes) == 0) {
            continue;
        }

        const std::size_t line_start = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
        const LineScan line{
            .cells = cells,
            .source = line_source,
            .colors = frame.colors.data() + line_start,
            .rgb = fill_rgb ? frame.rgb.data() + line_start : nullptr,
            .rgb_of_color = rgb_of_color,
            .plane_enable = plane_enable,
            .groups = groups,
            .first_group = static_cast<std::uint32_t>(y * groups),
        };
        frame.row_changed[static_cast<std::size_t>(y)] = scan_line(known, line, fill_rgb, frame.changed_groups) ? 1 : 0;
    }
    if (kept != nullptr) {
        kept->device_ = id_;
        kept->generation_ = generation_;
        kept->crtc_ = crtc_.registers;
    }
}

bool Vga::written_since(std::uint32_t first, int count, std::uint64_t generation) const
{
    const std::uint32_t last = first + static_cast<std::uint32_t>(count) - 1;
    for (std::uint32_t block = first >> DIRTY_BLOCK_SHIFT; block <= last >> DIRTY_BLOCK_SHIFT; ++block) {
        if (block_generation_[block] > generation) {
            return true;
        }
    }
    return false;
}

void Vga::scan_text(Frame& frame, const std::array<std::uint32_t, 16>& rgb_of_color) const
{
    frame.groups_known = false;
    const CrtcAddressing& walk = crtc_.addressing;
    const std::uint32_t font_a = font_map_offset(seq_.char_map_a);
    const std::uint32_t font_b = font_map_offset(seq_.char_map_b);
    const std::uint8_t background_bits = atc_.blink ? BACKGROUND_WITH_BLINK : BACKGROUND_NO_BLINK;
    const int dots = timing_.dots_per_char;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint32_t row_address =
            walk.start_address + static_cast<std::uint32_t>(y / walk.lines_per_row) * walk.row_step;
        const auto scanline = static_cast<std::uint32_t>((y % walk.lines_per_row) >> walk.double_scan_shift);
        const std::size_t line_start = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
        std::uint8_t* colors = frame.colors.data() + line_start;
        std::uint32_t* rgb = frame.rgb.data() + line_start;
        bool changed = false;
        for (int column = 0; column < timing_.char_clocks_visible; ++column) {
            const std::uint32_t cell = vram_[walk.plane_address(row_address + static_cast<std::uint32_t>(column))];
            const auto character = static_cast<std::uint8_t>(cell);
            const auto attribute = static_cast<std::uint8_t>(cell >> 8);
            const std::uint32_t font = (attribute & ATTR_FONT_SELECT) ? font_a : font_b;
            const std::uint32_t glyph_address = (font + character * FONT_BYTES_PER_CHAR + scanline) & (PLANE_BYTES - 1);
            const auto glyph = static_cast<std::uint8_t>(vram_[glyph_address] >> 16);
            const bool ninth_repeats_eighth =
                atc_.line_graphics && character >= LINE_GRAPHICS_FIRST && character <= LINE_GRAPHICS_LAST;
            const auto foreground = static_cast<std::uint8_t>((attribute & ATTR_FOREGROUND) & atc_.color_plane_enable);
            const auto background = static_cast<std::uint8_t>(((attribute >> ATTR_BACKGROUND_SHIFT) & background_bits) &
                                                              atc_.color_plane_enable);
            for (int dot = 0; dot < dots; ++dot) {
                bool lit = false;
                if (dot < PIXELS_PER_BYTE) {
                    lit = (glyph >> (PIXELS_PER_BYTE - 1 - dot)) & 1;
                } else {
                    lit = ninth_repeats_eighth && (glyph & 1);
                }
                const std::uint8_t color = lit ? foreground : background;
                put(colors[dot], color, changed);
                put(rgb[dot], rgb_of_color[color], changed);
            }
            colors += dots;
            rgb += dots;
        }
        frame.row_changed[static_cast<std::size_t>(y)] = changed ? 1 : 0;
    }
}

}  // namespace pc
