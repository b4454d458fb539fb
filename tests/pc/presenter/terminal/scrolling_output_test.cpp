// The bytes a terminal gets for a scripted run of the scrolling panel, kept
// exactly: a faster encoder or cell picture must send the same bytes.  The
// run draws the LED panel into mode 12h through the VGA's planes, one
// column step a frame, and feeds every scanout to one picture and encoder
// per terminal size and color depth.  Should the bytes change on purpose,
// the test prints the new figures to put in place.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ibm/vga_registers.h"
#include "pc/bios/video_bios.h"
#include "pc/presenter/terminal/cell_picture.h"
#include "pc/presenter/terminal/color.h"
#include "pc/presenter/terminal/screen_encoder.h"
#include "pc/vga/vga.h"

namespace pc::terminal {
namespace {

constexpr int PANEL_COLUMNS = 80;
constexpr int PANEL_ROWS = 16;
constexpr std::uint32_t PANEL_TOP_LINE = 160;
constexpr std::uint32_t BYTES_PER_LINE = 80;
constexpr std::uint8_t LED_OFF_COLOR = 4;
constexpr std::uint8_t LED_ON_COLOR = 12;
constexpr int STEPS = 300;

// An LED is a dot of 7 x 7 pixels with cut corners in its cell of 8 x 8.
void draw_led(Vga& vga, int column, int row, bool lit)
{
    static const std::uint8_t dot[8] = {0x7C, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x7C, 0x00};
    const std::uint32_t top = PANEL_TOP_LINE + 8 * static_cast<std::uint32_t>(row);
    for (std::uint32_t line = 0; line < 8; ++line) {
        const std::uint32_t address = 0xA0000 + (top + line) * BYTES_PER_LINE + static_cast<std::uint32_t>(column);
        vga.write_port(VGA_SEQUENCER_INDEX, SEQ_MAP_MASK);
        vga.write_port(VGA_SEQUENCER_DATA, 0x0F);
        vga.write_memory(address, 0x00);
        vga.write_port(VGA_SEQUENCER_DATA, lit ? LED_ON_COLOR : LED_OFF_COLOR);
        vga.write_memory(address, dot[line]);
    }
}

std::uint64_t fnv1a(std::uint64_t hash, const std::string& bytes)
{
    for (const char c : bytes) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ull;
    }
    return hash;
}

struct Terminal {
    ColorDepth depth;
    int columns, rows;
    std::size_t bytes;
    std::uint64_t hash;
};

struct Encoding {
    explicit Encoding(const Terminal& t) : reducer(t.depth), encoder(reducer)
    {
        encoder.resize(t.columns, t.rows);
        picture.fit(t.columns, t.rows);
    }

    ColorReducer reducer;
    ScreenEncoder encoder;
    CellPicture picture{DOT_MATRIX_LOOK};
    std::size_t bytes = 0;
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

TEST(ScrollingOutput, TheSameBytesForTheSamePictures)
{
    const Terminal terminals[] = {
        {ColorDepth::truecolor, 80, 25, 33924, 0x6D7676D343C0D882ull},
        {ColorDepth::truecolor, 160, 24, 99745, 0xBDB1DF2C6B100A58ull},
        {ColorDepth::truecolor, 240, 70, 191692, 0xDACA4F638E46BA69ull},
        {ColorDepth::ansi16, 80, 25, 33834, 0xE12D6118C1B74D1Cull},
        {ColorDepth::ansi16, 160, 24, 92726, 0x1ED5FA4E19C2BDECull},
        {ColorDepth::ansi16, 240, 70, 173933, 0x07BEF32ED4EB64B8ull},
        {ColorDepth::xterm256, 100, 40, 80366, 0x82D9EFCE2A990286ull},
        {ColorDepth::truecolor, 60, 20, 32749, 0x6025CE7A5EAF9CDEull},
    };
    std::vector<std::unique_ptr<Encoding>> encodings;
    for (const Terminal& t : terminals) {
        encodings.push_back(std::make_unique<Encoding>(t));
    }
    Vga vga;
    bios_set_video_mode(vga, VIDEO_MODE_GRAPHICS_640X480X16);
    Frame frame;
    frame.wants_rgb = false;
    std::vector<std::vector<bool>> lit(PANEL_ROWS, std::vector<bool>(PANEL_COLUMNS));
    std::mt19937 random(11);
    std::string out;
    // The black screen first, then the panel all off, then the scroll.
    for (int step = -1; step < STEPS; ++step) {
        for (int row = 0; row < PANEL_ROWS && step >= 0; ++row) {
            auto& leds = lit[static_cast<std::size_t>(row)];
            const std::vector<bool> before = leds;
            leds.erase(leds.begin());
            leds.push_back(random() % 3 == 0);
            for (int column = 0; column < PANEL_COLUMNS; ++column) {
                const auto c = static_cast<std::size_t>(column);
                if (step == 0 || leds[c] != before[c]) {
                    draw_led(vga, column, row, leds[c]);
                }
            }
        }
        vga.scanout(frame);
        for (auto& e : encodings) {
            e->picture.update(frame, e->reducer);
            out.clear();
            e->encoder.encode(e->picture, out);
            e->bytes += out.size();
            e->hash = fnv1a(e->hash, out);
        }
    }
    for (std::size_t i = 0; i < encodings.size(); ++i) {
        const Terminal& t = terminals[i];
        const Encoding& e = *encodings[i];
        EXPECT_EQ(e.bytes, t.bytes) << t.columns << "x" << t.rows << " depth " << static_cast<int>(t.depth);
        EXPECT_EQ(e.hash, t.hash) << t.columns << "x" << t.rows << " depth " << static_cast<int>(t.depth);
        if (e.bytes != t.bytes || e.hash != t.hash) {
            static const char* const depths[] = {"ansi16", "xterm256", "truecolor"};
            std::printf("{ColorDepth::%s, %d, %d, %zu, 0x%016" PRIX64 "ull},\n", depths[static_cast<int>(t.depth)],
                        t.columns, t.rows, e.bytes, e.hash);
        }
    }
}

}  // namespace
}  // namespace pc::terminal
