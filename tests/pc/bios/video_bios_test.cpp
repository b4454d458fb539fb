// The BIOS mode set as a program sees it afterwards: registers, palette,
// DAC, cleared memory and, in text mode, the font in plane 2.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/bios/video_bios.h"
#include "tests/support/vga_test_ports.h"

namespace {

using namespace vga_test;

// Sets video modes on an emulated VGA through pc::bios_set_video_mode, then compares what the
// ports, the planes and the mapped memory give back with literal values. Three of the tests first
// fill the planes with a non-zero byte, so zeros found afterwards come from the mode set. The
// helpers work through the VGA's own index ports and move its selections. That is why the
// attribute port's own state is checked before anything is read through read_attribute.
struct Expected {
    const char* name;
    std::uint16_t index_port;
    std::uint8_t index;
    std::uint8_t value;
};

// A wrong register is reported under its name and the remaining ones are still checked.
void expect_registers(pc::Vga& vga, const std::vector<Expected>& expected)
{
    for (const Expected& e : expected) {
        EXPECT_EQ(read_indexed(vga, e.index_port, e.index), e.value) << e.name;
    }
}

// The palette maps a 4-bit color to a DAC entry, and not one to one: color 6 goes to 0x14 and
// colors 8 to 15 go to 0x38 to 0x3F.
const std::uint8_t EGA_PALETTE[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

void expect_ega_palette_and_dac(pc::Vga& vga)
{
    for (std::uint8_t i = 0; i < 16; ++i) {
        EXPECT_EQ(read_attribute(vga, i), EGA_PALETTE[i]) << "palette " << int(i);
    }
    // Levels are 6-bit, 0 to 63. In the entry number bits 2, 1 and 0 add 42 to red, green and
    // blue, and bits 5, 4 and 3 add 21. So 0x14 has bits 2 and 4 set and gives 42, 21, 0. Entry
    // 0x40 is the first past these 64 combinations and is black.
    const std::pair<std::uint8_t, std::vector<std::uint8_t>> entries[] = {
        {0x00, {0, 0, 0}},   {0x01, {0, 0, 42}},   {0x03, {0, 42, 42}},  {0x07, {42, 42, 42}},
        {0x14, {42, 21, 0}}, {0x38, {21, 21, 21}}, {0x3F, {63, 63, 63}}, {0x40, {0, 0, 0}},
    };
    for (const auto& [entry, rgb] : entries) {
        // One index write serves three reads: the DAC steps through red, green and blue by itself,
        // and the write starts the triple afresh.
        vga.write_port(VGA_DAC_READ_INDEX, entry);
        std::vector<std::uint8_t> got;
        for (int i = 0; i < 3; ++i) {
            got.push_back(vga.read_port(VGA_DAC_DATA));
        }
        EXPECT_EQ(got, rgb) << "DAC entry " << int(entry);
    }
    EXPECT_EQ(vga.read_port(VGA_DAC_PEL_MASK), 0xFF);
}

// Leaves every plane byte at 0xA5 so that the mode set's clearing shows.
void scribble(pc::Vga& vga)
{
    // Has to come first: the loop makes only one plane's worth of writes, so each write must land
    // in all planes at once.
    planar_64k(vga);
    for (std::uint32_t offset = 0; offset < pc::Vga::PLANE_BYTES; ++offset) {
        vga.write_memory(A000 + offset, 0xA5);
    }
}

TEST(VideoBios, ModeTwelveLeavesTheIbmDefaultsAndClearedPlanes)
{
    pc::Vga vga;
    scribble(vga);
    pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);

    // Vertical display end holds only the low eight bits of the last line: 480 lines end at 479,
    // or 0x1DF, which reads back as 0xDF. Bit 7 of 0x8C is the write lock on CRTC registers 0 to
    // 7.
    expect_registers(vga, {
                              {"clocking mode", VGA_SEQUENCER_INDEX, SEQ_CLOCKING_MODE, 0x01},
                              {"map mask", VGA_SEQUENCER_INDEX, SEQ_MAP_MASK, 0x0F},
                              {"memory mode", VGA_SEQUENCER_INDEX, SEQ_MEMORY_MODE, 0x06},
                              {"set/reset", VGA_GC_INDEX, GC_SET_RESET, 0x00},
                              {"enable set/reset", VGA_GC_INDEX, GC_ENABLE_SET_RESET, 0x00},
                              {"color compare", VGA_GC_INDEX, GC_COLOR_COMPARE, 0x00},
                              {"data rotate", VGA_GC_INDEX, GC_DATA_ROTATE, 0x00},
                              {"read map select", VGA_GC_INDEX, GC_READ_MAP_SELECT, 0x00},
                              {"graphics mode", VGA_GC_INDEX, GC_GRAPHICS_MODE, 0x00},
                              {"miscellaneous", VGA_GC_INDEX, GC_MISCELLANEOUS, 0x05},
                              {"color don't care", VGA_GC_INDEX, GC_COLOR_DONT_CARE, 0x0F},
                              {"bit mask", VGA_GC_INDEX, GC_BIT_MASK, 0xFF},
                              {"vertical display end", VGA_CRTC_INDEX, CRTC_VERTICAL_DISPLAY_END, 0xDF},
                              {"vertical retrace end", VGA_CRTC_INDEX, CRTC_VERTICAL_RETRACE_END, 0x8C},
                          });
    EXPECT_EQ(vga.read_port(VGA_MISC_OUTPUT_READ), 0xE3);
    // The palette is back on the display and the flip-flop at index.
    EXPECT_EQ(vga.read_port(VGA_ATTRIBUTE_INDEX), AC_PALETTE_ADDRESS_SOURCE);
    // The attribute index port takes an index and a data byte in turn. Had the mode set left it
    // expecting data, this write would not change the index and the next read would show it.
    // Keeping the address source bit in the value keeps the display on.
    vga.write_port(VGA_ATTRIBUTE_INDEX, AC_MODE_CONTROL | AC_PALETTE_ADDRESS_SOURCE);
    EXPECT_EQ(vga.read_port(VGA_ATTRIBUTE_INDEX), AC_MODE_CONTROL | AC_PALETTE_ADDRESS_SOURCE);
    EXPECT_EQ(vga.read_port(VGA_ATTRIBUTE_READ), 0x01);

    const std::pair<std::uint8_t, std::uint8_t> attributes[] = {
        {AC_MODE_CONTROL, 0x01},           {AC_OVERSCAN_COLOR, 0x00}, {AC_COLOR_PLANE_ENABLE, 0x0F},
        {AC_HORIZONTAL_PEL_PANNING, 0x00}, {AC_COLOR_SELECT, 0x00},
    };
    for (const auto& [index, value] : attributes) {
        EXPECT_EQ(read_attribute(vga, index), value) << "attribute " << int(index);
    }
    expect_ega_palette_and_dac(vga);

    for (int plane = 0; plane < pc::Vga::PLANE_COUNT; ++plane) {
        for (std::uint32_t offset = 0; offset < pc::Vga::PLANE_BYTES; ++offset) {
            // ASSERT ends the test at the first wrong byte, where EXPECT could report every byte
            // of every plane.
            ASSERT_EQ(vga.plane_byte(plane, static_cast<std::uint16_t>(offset)), 0) << plane << " " << offset;
        }
    }
}

TEST(VideoBios, ModeThreeClearsTheTextScreenAndLoadsTheFontIntoPlaneTwo)
{
    std::vector<std::uint8_t> font(256 * 16);
    for (std::size_t i = 0; i < font.size(); ++i) {
        // The value depends on both character and row, so a glyph or row loaded in the wrong place
        // shows. Character 0x41, row 2 gives 0x41 ^ 0x02 ^ 0x80 = 0xC3.
        font[i] = static_cast<std::uint8_t>((i / 16) ^ (i % 16) ^ 0x80);
    }
    pc::Vga vga;
    scribble(vga);
    pc::bios_set_video_mode(vga, pc::VIDEO_MODE_TEXT_80X25, font);

    // Map mask 0x03 lets a program's writes reach only the character and attribute planes, which
    // keeps them off the font in plane 2. The low five bits of 0x4F are 15, for 16 lines a
    // character.
    expect_registers(vga, {
                              {"clocking mode", VGA_SEQUENCER_INDEX, SEQ_CLOCKING_MODE, 0x00},
                              {"map mask", VGA_SEQUENCER_INDEX, SEQ_MAP_MASK, 0x03},
                              {"memory mode", VGA_SEQUENCER_INDEX, SEQ_MEMORY_MODE, 0x02},
                              {"read map select", VGA_GC_INDEX, GC_READ_MAP_SELECT, 0x00},
                              {"graphics mode", VGA_GC_INDEX, GC_GRAPHICS_MODE, 0x10},
                              {"miscellaneous", VGA_GC_INDEX, GC_MISCELLANEOUS, 0x0E},
                              {"maximum scan line", VGA_CRTC_INDEX, CRTC_MAXIMUM_SCAN_LINE, 0x4F},
                          });
    EXPECT_EQ(vga.read_port(VGA_MISC_OUTPUT_READ), 0x67);
    EXPECT_EQ(vga.read_port(VGA_ATTRIBUTE_INDEX), AC_PALETTE_ADDRESS_SOURCE);
    EXPECT_EQ(read_attribute(vga, AC_MODE_CONTROL), 0x0C);
    expect_ega_palette_and_dac(vga);

    // A cell is a character byte, here a space, followed by its attribute. The last cell, 1999,
    // takes 0xB8F9E and 0xB8F9F.
    for (std::uint32_t cell = 0; cell < 80 * 25; ++cell) {
        ASSERT_EQ(vga.read_memory(0xB8000 + 2 * cell), 0x20) << cell;
        ASSERT_EQ(vga.read_memory(0xB8000 + 2 * cell + 1), 0x07) << cell;
    }
    for (std::uint32_t character = 0; character < 256; ++character) {
        // The source packs glyphs 16 bytes apart, plane 2 keeps them 32 apart. Character 0x41, row
        // 2 is font[0x412] and belongs at 0x822. Rows 16 to 31 must be zero, not what scribble
        // left.
        for (std::uint32_t row = 0; row < 32; ++row) {
            const auto address = static_cast<std::uint16_t>(character * 32 + row);
            const std::uint8_t want = row < 16 ? font[character * 16 + row] : 0;
            ASSERT_EQ(vga.plane_byte(2, address), want) << character << " " << row;
        }
    }
}

TEST(VideoBios, ModeThreeWithoutAFontLeavesTheCharacterShapesBlank)
{
    pc::Vga vga;
    scribble(vga);
    pc::bios_set_video_mode(vga, pc::VIDEO_MODE_TEXT_80X25);
    // Plane 2 held 0xA5 throughout, so the glyph area must be cleared even when there is no font
    // to load.
    for (std::uint16_t address = 0; address < 256 * 32; ++address) {
        ASSERT_EQ(vga.plane_byte(2, address), 0) << address;
    }
    pc::Frame frame;
    vga.scanout(frame);
    // 80 columns of 9 dots make 720, and 25 rows of 16 lines make 400.
    EXPECT_EQ(frame.width, 720);
    EXPECT_EQ(frame.height, 400);
}

TEST(VideoBios, UnknownModesChangeNothing)
{
    for (std::uint8_t mode : {0x00, 0x07, 0x0D, 0x13, 0x6A}) {
        pc::Vga vga;
        pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);
        // Differs from the 0x0F that the mode set leaves, so a mode set that ran after all would
        // show here.
        seq(vga, SEQ_MAP_MASK, 0x02);
        vga.write_port(VGA_GC_INDEX, GC_BIT_MASK);
        // Taken after the test's own port writes, so that only the second mode set could move it.
        const std::uint64_t generation = vga.display_generation();
        pc::bios_set_video_mode(vga, mode);
        EXPECT_EQ(vga.display_generation(), generation) << int(mode);
        EXPECT_EQ(read_indexed(vga, VGA_SEQUENCER_INDEX, SEQ_MAP_MASK), 0x02) << int(mode);
        EXPECT_EQ(vga.read_port(VGA_GC_INDEX), GC_BIT_MASK) << int(mode);
    }
}

}  // namespace
