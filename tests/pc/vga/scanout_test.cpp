// Scanout: the picture through the palette and the DAC, the rows that
// changed, and text mode's characters from the font in plane 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/bios/video_bios.h"
#include "pc/vga/scanout.h"
#include "tests/support/vga_test_ports.h"

namespace {

using namespace vga_test;

std::size_t at(const pc::Frame& f, int x, int y) { return static_cast<std::size_t>(y * f.width + x); }

// Plots one pixel of color with write mode 2 and the Bit Mask, as a
// graphics library would.
void plot(pc::Vga& vga, int x, int y, std::uint8_t color)
{
    gc(vga, GC_GRAPHICS_MODE, 0x02);
    gc(vga, GC_BIT_MASK, static_cast<std::uint8_t>(0x80 >> (x % 8)));
    const std::uint32_t address = A000 + static_cast<std::uint32_t>(y * 80 + x / 8);
    vga.read_memory(address);
    vga.write_memory(address, color);
    gc(vga, GC_GRAPHICS_MODE, 0x00);
    gc(vga, GC_BIT_MASK, 0xFF);
}

// A frame scanned out again and again: kept by a Scanout, which remembers
// what it scanned, or kept bare, which each scanout compares with what it
// holds.  Either way it must tell the same picture and the same changes.
class KeptFrame {
public:
    explicit KeptFrame(bool remembered) : remembered_(remembered) {}

    void scan(const pc::Vga& vga)
    {
        if (remembered_) {
            vga.scanout(scanout_);
        } else {
            vga.scanout(bare_);
        }
    }
    void set_wants_rgb(bool wants)
    {
        scanout_.set_wants_rgb(wants);
        bare_.wants_rgb = wants;
    }
    const pc::Frame& frame() const { return remembered_ ? scanout_.frame() : bare_; }

private:
    bool remembered_;
    pc::Scanout scanout_;
    pc::Frame bare_;
};

std::string kept_by(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Scanout" : "Bare"; }

class GraphicsScanout : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);
        scan();
    }

    void scan() { kept.scan(vga); }
    int changed_rows() const
    {
        return static_cast<int>(std::count(frame.row_changed.begin(), frame.row_changed.end(), 1));
    }

    pc::Vga vga;
    KeptFrame kept{GetParam()};
    const pc::Frame& frame = kept.frame();
};

TEST_P(GraphicsScanout, ModeTwelveIsA640By480BlackPicture)
{
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    ASSERT_EQ(frame.rgb.size(), 640u * 480u);
    EXPECT_TRUE(std::all_of(frame.rgb.begin(), frame.rgb.end(), [](std::uint32_t c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(frame.colors.begin(), frame.colors.end(), [](std::uint8_t c) { return c == 0; }));
    EXPECT_EQ(changed_rows(), 480);  // first scanout into an empty frame
    scan();
    EXPECT_EQ(changed_rows(), 0);
}

TEST_P(GraphicsScanout, PixelsGoThroughPaletteAndDacWithRounding)
{
    struct Case {
        std::uint8_t dac6;
        std::uint32_t dac8;
    };
    const Case cases[] = {{0, 0x00}, {1, 0x04}, {21, 0x55}, {31, 0x7D}, {32, 0x82}, {42, 0xAA}, {62, 0xFB}, {63, 0xFF}};
    plot(vga, 3, 10, 5);
    attribute(vga, 5, 0x2A);
    for (const Case& c : cases) {
        dac(vga, 0x2A, c.dac6, 0, 63);
        scan();
        EXPECT_EQ(frame.colors[at(frame, 3, 10)], 5);
        EXPECT_EQ(frame.rgb[at(frame, 3, 10)], (c.dac8 << 16) | 0x0000FF) << int(c.dac6);
        EXPECT_EQ(frame.rgb[at(frame, 4, 10)], 0u);
    }
}

TEST_P(GraphicsScanout, OnlyTheRowsThatChangedAreMarked)
{
    plot(vga, 639, 0, 1);
    plot(vga, 100, 200, 7);
    plot(vga, 101, 200, 7);
    scan();
    EXPECT_EQ(changed_rows(), 2);
    EXPECT_EQ(frame.row_changed[0], 1);
    EXPECT_EQ(frame.row_changed[200], 1);
    EXPECT_EQ(frame.rgb[at(frame, 639, 0)], 0x0000AAu);
    EXPECT_EQ(frame.rgb[at(frame, 101, 200)], 0xAAAAAAu);

    dac(vga, 7, 63, 63, 63);  // only the rgb of row 200 changes
    scan();
    EXPECT_EQ(changed_rows(), 1);
    EXPECT_EQ(frame.row_changed[200], 1);
}

// A frame kept from scanout to scanout redoes only what changed; it must end
// up exactly as a frame scanned out from nothing.
TEST_P(GraphicsScanout, AKeptFrameMatchesAFreshOneAfterEveryChange)
{
    const auto expect_fresh = [this](const char* after) {
        scan();
        pc::Frame fresh;
        vga.scanout(fresh);
        EXPECT_TRUE(frame.colors == fresh.colors && frame.rgb == fresh.rgb) << after;
    };
    plot(vga, 5, 5, 9);
    expect_fresh("a pixel");
    dac(vga, 9, 1, 2, 3);
    expect_fresh("a DAC change alone");
    plot(vga, 5, 5, 0);
    expect_fresh("the pixel back to 0");
    plot(vga, 3, 1, 4);
    expect_fresh("a pixel on line 1");
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_START_ADDRESS_LOW, 80);  // scrolled up by a line
    expect_fresh("a new start address");
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_START_ADDRESS_LOW, 0);
    expect_fresh("the start address back");
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_START_ADDRESS_HIGH, 0xFF);  // lines run off the end of the planes
    expect_fresh("a start address near the end");
    plot(vga, 9, 0, 5);
    expect_fresh("a pixel where the lines wrapped to");
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_START_ADDRESS_HIGH, 0);
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_MODE_CONTROL, 0xA3);  // word mode
    expect_fresh("word mode");
    plot(vga, 17, 3, 6);
    expect_fresh("a pixel in word mode");
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_MODE_CONTROL, 0xE3);
    expect_fresh("byte mode back");
    pc::Vga other;
    pc::bios_set_video_mode(other, pc::VIDEO_MODE_GRAPHICS_640X480X16);
    for (int x = 0; x < 640; ++x) {  // many changes: a display generation ahead of vga's
        plot(other, x, 9, 2);
    }
    kept.scan(other);
    expect_fresh("a frame of another VGA");
    pc::bios_set_video_mode(vga, pc::VIDEO_MODE_TEXT_80X25);
    scan();
    pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);
    plot(vga, 7, 7, 4);
    expect_fresh("text mode in between");
    seq(vga, SEQ_MAP_MASK, 0x0F);
    for (std::uint32_t address = 0; address < 80 * 480; ++address) {
        vga.write_memory(A000 + address, 0xFF);
    }
    expect_fresh("every pixel color 15");
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_VERTICAL_RETRACE_END, 0x0C);  // CR00-CR07 writable
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_END_HORIZONTAL_DISPLAY, 95);
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_VERTICAL_DISPLAY_END, 0x8F);
    expect_fresh("768 x 400: another shape of as many groups");
}

// Group g of a line comes from CRTC address start + g: in byte mode that is
// the plane address, wrapping at the end of the planes; in word mode it is
// shifted left by one, so a line takes every other byte.
TEST_P(GraphicsScanout, LinesFollowTheCrtcAddressing)
{
    vga.write_memory(A000 + 4, 0x80);  // the leftmost pixel of plane address 4, all planes
    const auto lit_group = [this] {
        scan();
        std::vector<int> lit;
        for (int x = 0; x < 640; ++x) {
            if (frame.colors[at(frame, x, 0)] != 0) {
                lit.push_back(x / 8);
            }
        }
        return lit;
    };
    EXPECT_EQ(lit_group(), std::vector<int>{4});
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_START_ADDRESS_HIGH, 0xFF);
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_START_ADDRESS_LOW, 0xFE);
    EXPECT_EQ(lit_group(), std::vector<int>{6}) << "start FFFEh: address 4 is the line's seventh group";
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_START_ADDRESS_HIGH, 0);
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_START_ADDRESS_LOW, 0);
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_MODE_CONTROL, 0xA3);
    EXPECT_EQ(lit_group(), std::vector<int>{2}) << "word mode";
}

TEST_P(GraphicsScanout, MarksTheGroupsOfEightPixelsThatChanged)
{
    plot(vga, 100, 200, 7);
    scan();
    ASSERT_TRUE(frame.groups_known);
    EXPECT_EQ(frame.changed_groups, std::vector<std::uint32_t>{200 * 80 + 100 / 8});
}

TEST_P(GraphicsScanout, LeavesRgbOutForAHostThatDoesNotReadIt)
{
    KeptFrame kept_numbers(GetParam());
    const pc::Frame& numbers = kept_numbers.frame();
    kept_numbers.set_wants_rgb(false);
    plot(vga, 100, 200, 7);
    kept_numbers.scan(vga);
    scan();
    EXPECT_TRUE(numbers.rgb.empty());
    EXPECT_EQ(numbers.colors, frame.colors);
    EXPECT_EQ(numbers.palette, frame.palette);

    // A change of palette changes every group, with no RGB to tell.
    attribute(vga, 7, 0x3F);
    kept_numbers.scan(vga);
    EXPECT_EQ(numbers.changed_groups.size(), 80u * 480u);
    // And a frame that wants RGB again gets all of it.
    kept_numbers.set_wants_rgb(true);
    kept_numbers.scan(vga);
    scan();
    EXPECT_EQ(numbers.rgb, frame.rgb);
}

TEST_P(GraphicsScanout, PlaneEnableColorSelectAndPelMaskPickTheDacEntry)
{
    plot(vga, 0, 0, 0x0D);
    // Each DAC entry a case can reach gets a red of its own.
    const std::pair<std::uint8_t, std::uint8_t> reds[] = {{0x05, 5}, {0x15, 21}, {0x95, 40}, {0x0D, 13}, {0x3D, 50}};
    for (const auto& [entry, red] : reds) {
        dac(vga, entry, red, 0, 0);
    }
    struct Case {
        std::uint8_t plane_enable, mode_control, color_select, pel_mask;
        std::uint8_t color;
        std::uint8_t red6;
    };
    const Case cases[] = {
        {0x0F, 0x01, 0x00, 0xFF, 0x0D, 50},  // palette 0Dh -> entry 3Dh
        {0x07, 0x01, 0x00, 0xFF, 0x05, 5},   // plane 3 off -> palette 5 = 05h
        {0x07, 0x81, 0x01, 0xFF, 0x05, 21},  // P5-P4 from Color Select: 15h
        {0x07, 0x81, 0x09, 0xFF, 0x05, 40},  // and P7-P6: 95h
        {0x0F, 0x01, 0x00, 0x0F, 0x0D, 13},  // PEL mask: 3Dh -> 0Dh
    };
    for (const Case& c : cases) {
        attribute(vga, AC_COLOR_PLANE_ENABLE, c.plane_enable);
        attribute(vga, AC_MODE_CONTROL, c.mode_control);
        attribute(vga, AC_COLOR_SELECT, c.color_select);
        vga.write_port(VGA_DAC_PEL_MASK, c.pel_mask);
        scan();
        EXPECT_EQ(frame.colors[0], c.color);
        EXPECT_EQ(frame.rgb[0] >> 16, (c.red6 * 255u + 31u) / 63u) << int(c.plane_enable) << " " << int(c.color_select);
    }
}

TEST_P(GraphicsScanout, PaletteCutOffShowsTheOverscanColor)
{
    plot(vga, 0, 0, 1);
    attribute(vga, AC_OVERSCAN_COLOR, 0x04);
    vga.read_port(VGA_INPUT_STATUS_1);
    vga.write_port(VGA_ATTRIBUTE_INDEX, 0x00);  // bit 5 clear
    scan();
    EXPECT_TRUE(std::all_of(frame.rgb.begin(), frame.rgb.end(), [](std::uint32_t c) { return c == 0xAA0000; }));
    EXPECT_EQ(frame.colors[0], 1);
}

INSTANTIATE_TEST_SUITE_P(KeptBy, GraphicsScanout, ::testing::Bool(), kept_by);

std::vector<int> changed_row_numbers(const pc::Frame& frame)
{
    std::vector<int> rows;
    for (std::size_t y = 0; y < frame.row_changed.size(); ++y) {
        if (frame.row_changed[y] != 0) {
            rows.push_back(static_cast<int>(y));
        }
    }
    return rows;
}

// Each Scanout remembers its own last scanout: one that looks seldom is
// told every change since it last looked, not only those since another
// Scanout of the same VGA did.
TEST(Scanouts, EachTellsWhatChangedSinceItsOwnLastScanout)
{
    for (const bool wants_rgb : {true, false}) {
        pc::Vga vga;
        pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);
        pc::Scanout often;
        pc::Scanout seldom;
        often.set_wants_rgb(wants_rgb);
        seldom.set_wants_rgb(wants_rgb);
        vga.scanout(often);
        vga.scanout(seldom);
        plot(vga, 8, 10, 3);
        vga.scanout(often);
        plot(vga, 16, 20, 3);
        vga.scanout(often);
        vga.scanout(seldom);
        EXPECT_EQ(changed_row_numbers(often.frame()), std::vector<int>{20}) << wants_rgb;
        EXPECT_EQ(changed_row_numbers(seldom.frame()), (std::vector<int>{10, 20})) << wants_rgb;
        EXPECT_EQ(seldom.frame().changed_groups, (std::vector<std::uint32_t>{10 * 80 + 1, 20 * 80 + 2})) << wants_rgb;
        EXPECT_EQ(often.frame().colors, seldom.frame().colors) << wants_rgb;
    }
}

// A tiny font: 'A' has a frame (top and bottom rows full, sides set), C4h a
// horizontal line ending in the eighth dot; everything else blank.
std::vector<std::uint8_t> tiny_font()
{
    std::vector<std::uint8_t> font(256 * 16, 0);
    for (int row = 0; row < 16; ++row) {
        font['A' * 16 + row] = (row == 0 || row == 15) ? 0xFF : 0x81;
    }
    font[0xC4 * 16 + 8] = 0xFF;
    font[0x41 * 16 + 7] = 0x81;
    return font;
}

class TextScanout : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<std::uint8_t> font = tiny_font();
        pc::bios_set_video_mode(vga, pc::VIDEO_MODE_TEXT_80X25, font);
    }

    void put(int column, int row, std::uint8_t character, std::uint8_t attr)
    {
        const std::uint32_t address = 0xB8000 + static_cast<std::uint32_t>(2 * (row * 80 + column));
        vga.write_memory(address, character);
        vga.write_memory(address + 1, attr);
    }

    pc::Vga vga;
    pc::Frame frame;
};

TEST_F(TextScanout, ClearedScreenIs720By400Black)
{
    vga.scanout(frame);
    EXPECT_EQ(frame.width, 720);
    EXPECT_EQ(frame.height, 400);
    EXPECT_TRUE(std::all_of(frame.rgb.begin(), frame.rgb.end(), [](std::uint32_t c) { return c == 0; }));
}

TEST_F(TextScanout, CharactersComeFromTheFontInAttributeColors)
{
    put(1, 2, 'A', 0x1E);   // yellow on blue
    put(3, 2, 0xC4, 0x07);  // line graphics: ninth dot repeats the eighth
    put(4, 2, 'A', 0x9F);   // blink on: background 1, not 9
    vga.scanout(frame);
    const int x = 9, y = 32;  // cell (1, 2)
    const std::uint32_t yellow = 0xFFFF55, blue = 0x0000AA;
    const std::uint8_t top[9] = {0xE, 0xE, 0xE, 0xE, 0xE, 0xE, 0xE, 0xE, 0x1};
    const std::uint8_t side[9] = {0xE, 0x1, 0x1, 0x1, 0x1, 0x1, 0x1, 0xE, 0x1};
    for (int dot = 0; dot < 9; ++dot) {
        EXPECT_EQ(frame.colors[at(frame, x + dot, y)], top[dot]) << dot;
        EXPECT_EQ(frame.colors[at(frame, x + dot, y + 5)], side[dot]) << dot;
        EXPECT_EQ(frame.colors[at(frame, x + dot, y + 15)], top[dot]) << dot;
    }
    EXPECT_EQ(frame.rgb[at(frame, x, y)], yellow);
    EXPECT_EQ(frame.rgb[at(frame, x + 1, y + 5)], blue);
    EXPECT_EQ(frame.rgb[at(frame, x + 8, y)], blue);
    EXPECT_EQ(frame.colors[at(frame, 27 + 8, 32 + 8)], 0x7);  // C4h, ninth dot
    EXPECT_EQ(frame.colors[at(frame, 36 + 3, 32 + 5)], 0x1);  // blink: background 1
    EXPECT_EQ(std::count(frame.row_changed.begin(), frame.row_changed.end(), 1), 400);
    vga.scanout(frame);
    put(0, 24, 'A', 0x07);
    vga.scanout(frame);
    EXPECT_EQ(std::count(frame.row_changed.begin(), frame.row_changed.end(), 1), 16);
    EXPECT_EQ(frame.row_changed[384], 1);
}

TEST_F(TextScanout, EightDotClockingGives640Pixels)
{
    put(1, 0, 'A', 0x07);
    seq(vga, SEQ_CLOCKING_MODE, SEQ_CLOCKING_8_DOT);
    vga.scanout(frame);
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.colors[at(frame, 8, 0)], 0x7);
    EXPECT_EQ(frame.colors[at(frame, 15, 0)], 0x7);
    EXPECT_EQ(frame.colors[at(frame, 16, 0)], 0x0);
}

}  // namespace
