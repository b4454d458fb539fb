// Port side effects and register decoding: read modes and latches, the
// attribute flip-flop, the palette-address bit, the DAC's three-byte
// entries, input status 1 against time, the memory window and odd/even
// addressing, and what bumps the display generation.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "pc/bios/video_bios.h"
#include "tests/support/vga_test_ports.h"

namespace {

using namespace vga_test;
using std::chrono::nanoseconds;

// Every value written to a register reads back through its implemented bits.
struct RegisterCase {
    const char* name;
    std::uint16_t index_port;  // 0: a plain port
    std::uint8_t index;
    std::uint16_t write_port;
    std::uint16_t read_port;
    // Mask of the bits that read back as written; the others must read 0. With 3Dh, writing FFh
    // reads 3Dh and writing 02h reads 00h.
    std::uint8_t implemented_bits;
};

TEST(VgaRegisters, ReadBackWhatWasWrittenThroughImplementedBits)
{
    // Only the Miscellaneous Output register is written at one port and read at another; the other
    // rows name the same port twice.
    const RegisterCase cases[] = {
        {"seq reset", VGA_SEQUENCER_INDEX, SEQ_RESET, VGA_SEQUENCER_DATA, VGA_SEQUENCER_DATA, 0x03},
        {"seq clocking mode", VGA_SEQUENCER_INDEX, SEQ_CLOCKING_MODE, VGA_SEQUENCER_DATA, VGA_SEQUENCER_DATA, 0x3D},
        {"seq map mask", VGA_SEQUENCER_INDEX, SEQ_MAP_MASK, VGA_SEQUENCER_DATA, VGA_SEQUENCER_DATA, 0x0F},
        {"seq character map", VGA_SEQUENCER_INDEX, SEQ_CHARACTER_MAP_SELECT, VGA_SEQUENCER_DATA, VGA_SEQUENCER_DATA,
         0x3F},
        {"seq memory mode", VGA_SEQUENCER_INDEX, SEQ_MEMORY_MODE, VGA_SEQUENCER_DATA, VGA_SEQUENCER_DATA, 0x0E},
        {"gc set/reset", VGA_GC_INDEX, GC_SET_RESET, VGA_GC_DATA, VGA_GC_DATA, 0x0F},
        {"gc enable set/reset", VGA_GC_INDEX, GC_ENABLE_SET_RESET, VGA_GC_DATA, VGA_GC_DATA, 0x0F},
        {"gc color compare", VGA_GC_INDEX, GC_COLOR_COMPARE, VGA_GC_DATA, VGA_GC_DATA, 0x0F},
        {"gc data rotate", VGA_GC_INDEX, GC_DATA_ROTATE, VGA_GC_DATA, VGA_GC_DATA, 0x1F},
        {"gc read map select", VGA_GC_INDEX, GC_READ_MAP_SELECT, VGA_GC_DATA, VGA_GC_DATA, 0x03},
        {"gc mode", VGA_GC_INDEX, GC_GRAPHICS_MODE, VGA_GC_DATA, VGA_GC_DATA, 0x7B},
        {"gc miscellaneous", VGA_GC_INDEX, GC_MISCELLANEOUS, VGA_GC_DATA, VGA_GC_DATA, 0x0F},
        {"gc color don't care", VGA_GC_INDEX, GC_COLOR_DONT_CARE, VGA_GC_DATA, VGA_GC_DATA, 0x0F},
        {"gc bit mask", VGA_GC_INDEX, GC_BIT_MASK, VGA_GC_DATA, VGA_GC_DATA, 0xFF},
        {"crtc offset", VGA_CRTC_INDEX, CRTC_OFFSET, VGA_CRTC_DATA, VGA_CRTC_DATA, 0xFF},
        {"crtc mode control", VGA_CRTC_INDEX, CRTC_MODE_CONTROL, VGA_CRTC_DATA, VGA_CRTC_DATA, 0xFF},
        {"misc output", 0, 0, VGA_MISC_OUTPUT_WRITE, VGA_MISC_OUTPUT_READ, 0xEF},
        {"pel mask", 0, 0, VGA_DAC_PEL_MASK, VGA_DAC_PEL_MASK, 0xFF},
    };
    for (const RegisterCase& c : cases) {
        // A fresh Vga for each row keeps values left by one register's 256 writes from affecting
        // the next register.
        pc::Vga vga;
        for (int value = 0; value < 256; ++value) {
            if (c.index_port != 0) {
                vga.write_port(c.index_port, c.index);
            }
            vga.write_port(c.write_port, static_cast<std::uint8_t>(value));
            // ASSERT stops the test at the first mismatch, so a wrong mask reports one value and
            // not a long run of them.
            ASSERT_EQ(vga.read_port(c.read_port), value & c.implemented_bits) << c.name << " value " << value;
        }
    }
}

TEST(VgaRegisters, AttributeRegistersReadBackThroughImplementedBits)
{
    // 00h and 0Fh are the first and last of the sixteen palette registers and stand for the ones
    // between them.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {
        {0x00, 0x3F},
        {0x0F, 0x3F},
        {AC_MODE_CONTROL, 0xEF},
        {AC_OVERSCAN_COLOR, 0xFF},
        {AC_COLOR_PLANE_ENABLE, 0x3F},
        {AC_HORIZONTAL_PEL_PANNING, 0x0F},
        {AC_COLOR_SELECT, 0x0F},
    };
    pc::Vga vga;
    for (const auto& [index, bits] : cases) {
        for (int value = 0; value < 256; ++value) {
            attribute(vga, index, static_cast<std::uint8_t>(value));
            ASSERT_EQ(read_attribute(vga, index), value & bits) << "index " << int(index) << " value " << value;
        }
    }
}

TEST(VgaRegisters, CrtcLockKeepsTimingRegistersButLineCompareBit)
{
    pc::Vga vga;
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_END_HORIZONTAL_DISPLAY, 0x4F);
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_OVERFLOW, 0x0F);
    // Setting the protect bit locks CRTC registers 0 to 7 from here on, so the two values written
    // above have to go in first.
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_VERTICAL_RETRACE_END, CRTC_VERTICAL_RETRACE_END_PROTECT);
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_END_HORIZONTAL_DISPLAY, 0x27);
    // Of this write only bit 4, the line compare bit, gets past the lock: the old 0Fh with 10h
    // added reads back as 1Fh. The Offset register lies outside the locked range and takes its
    // value as usual.
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_OVERFLOW, 0xF0);
    write_indexed(vga, VGA_CRTC_INDEX, CRTC_OFFSET, 0x14);
    EXPECT_EQ(read_indexed(vga, VGA_CRTC_INDEX, CRTC_END_HORIZONTAL_DISPLAY), 0x4F);
    EXPECT_EQ(read_indexed(vga, VGA_CRTC_INDEX, CRTC_OVERFLOW), 0x1F);
    EXPECT_EQ(read_indexed(vga, VGA_CRTC_INDEX, CRTC_OFFSET), 0x14);
}

TEST(VgaIndexPorts, ReadBackTheIndex)
{
    pc::Vga vga;
    vga.write_port(VGA_SEQUENCER_INDEX, SEQ_MEMORY_MODE);
    vga.write_port(VGA_GC_INDEX, GC_BIT_MASK);
    vga.write_port(VGA_CRTC_INDEX, CRTC_OFFSET);
    EXPECT_EQ(vga.read_port(VGA_SEQUENCER_INDEX), SEQ_MEMORY_MODE);
    EXPECT_EQ(vga.read_port(VGA_GC_INDEX), GC_BIT_MASK);
    EXPECT_EQ(vga.read_port(VGA_CRTC_INDEX), CRTC_OFFSET);
    EXPECT_EQ(vga.read_port(0x3B5), 0xFF);
}

// Plane bytes of the cell at A0000h: 0Fh, 33h, 55h, C6h.
class VgaReads : public ::testing::Test {
protected:
    // The first three bytes run through all eight bit combinations, so the eight pixels have eight
    // different colors. Bit 0 is set in planes 0, 1 and 2 and clear in plane 3, which makes color
    // 7; bit 7 is set in plane 3 alone, which makes color 8.
    static constexpr std::uint8_t CELL[4] = {0x0F, 0x33, 0x55, 0xC6};

    // The Map Mask lets through one plane at a time, so four writes to one address leave four
    // different bytes. It ends at 08h, plane 3 only, and a test that writes to more planes must
    // set it again.
    void SetUp() override
    {
        planar_64k(vga);
        for (int plane = 0; plane < 4; ++plane) {
            seq(vga, SEQ_MAP_MASK, static_cast<std::uint8_t>(1 << plane));
            vga.write_memory(A000, CELL[plane]);
        }
    }

    pc::Vga vga;
};

TEST_F(VgaReads, ReadModeZeroGivesTheSelectedPlaneAndLoadsAllLatches)
{
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        gc(vga, GC_READ_MAP_SELECT, plane);
        EXPECT_EQ(vga.read_memory(A000), CELL[plane]);
        // Plane 0 sits in the lowest byte and plane 3 in the highest. The value is the same for
        // each selected plane, because a read loads all four latches whatever byte it returns.
        EXPECT_EQ(vga.latches(), 0xC655330Fu);
    }
}

TEST_F(VgaReads, ReadModeOneComparesColorsOnTheSelectedPlanes)
{
    gc(vga, GC_GRAPHICS_MODE, GC_GRAPHICS_MODE_READ);
    for (int compare = 0; compare < 16; ++compare) {
        for (int dont_care = 0; dont_care < 16; ++dont_care) {
            gc(vga, GC_COLOR_COMPARE, static_cast<std::uint8_t>(compare));
            gc(vga, GC_COLOR_DONT_CARE, static_cast<std::uint8_t>(dont_care));
            std::uint8_t want = 0;
            for (int bit = 0; bit < 8; ++bit) {
                int color = 0;
                for (int plane = 0; plane < 4; ++plane) {
                    color |= ((CELL[plane] >> bit) & 1) << plane;
                }
                // A set bit in Color Don't Care makes its plane take part in the comparison. With
                // compare 7 and all four planes taking part only bit 0 matches and the read gives
                // 01h; with Don't Care 0 nothing is compared and it gives FFh.
                if (((color ^ compare) & dont_care) == 0) {
                    want |= static_cast<std::uint8_t>(1 << bit);
                }
            }
            ASSERT_EQ(vga.read_memory(A000), want) << "compare " << compare << " don't care " << dont_care;
        }
    }
}

TEST_F(VgaReads, WriteModeOneCopiesTheLatchedCell)
{
    // This read is made for its side effect: it fills the latches that write mode 1 copies from.
    // The byte it returns is not needed.
    vga.read_memory(A000);
    seq(vga, SEQ_MAP_MASK, 0x0F);
    gc(vga, GC_GRAPHICS_MODE, 0x01);
    // In write mode 1 the processor's byte is ignored, so writing 00h must still leave the four
    // latched bytes at address 80.
    vga.write_memory(A000 + 80, 0x00);
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_EQ(vga.plane_byte(plane, 80), CELL[plane]);
    }
}

TEST(VgaAttribute, FlipFlopAlternatesAndInputStatusPutsItBackToIndex)
{
    pc::Vga vga;
    vga.read_port(VGA_INPUT_STATUS_1);
    vga.write_port(VGA_ATTRIBUTE_INDEX, AC_COLOR_PLANE_ENABLE);
    vga.write_port(VGA_ATTRIBUTE_INDEX, 0x05);             // data
    vga.write_port(VGA_ATTRIBUTE_INDEX, AC_COLOR_SELECT);  // index again
    EXPECT_EQ(vga.read_port(VGA_ATTRIBUTE_INDEX), AC_COLOR_SELECT);
    vga.read_port(VGA_INPUT_STATUS_1);                       // before the data byte
    vga.write_port(VGA_ATTRIBUTE_INDEX, AC_OVERSCAN_COLOR);  // so this is an index
    vga.write_port(VGA_ATTRIBUTE_INDEX, 0x09);
    EXPECT_EQ(vga.read_port(VGA_ATTRIBUTE_INDEX), AC_OVERSCAN_COLOR);
    EXPECT_EQ(vga.read_port(VGA_ATTRIBUTE_READ), 0x09);
    // Color Select was the chosen index when the status read came. Without the reset, the overscan
    // index would have gone into it as data, so a 0 here shows that the flip-flop went back.
    EXPECT_EQ(read_attribute(vga, AC_COLOR_SELECT), 0x00);
    EXPECT_EQ(read_attribute(vga, AC_COLOR_PLANE_ENABLE), 0x05);
}

TEST(VgaAttribute, PaletteWritesAreIgnoredWhileThePaletteFeedsTheDisplay)
{
    pc::Vga vga;
    attribute(vga, 0x07, 0x07);
    vga.read_port(VGA_INPUT_STATUS_1);
    // With the palette address bit set in the index, the palette belongs to the display and the
    // 15h that follows is dropped. An index and a data write leave the flip-flop at index again,
    // so the overscan pair needs no status read before it.
    vga.write_port(VGA_ATTRIBUTE_INDEX, 0x07 | AC_PALETTE_ADDRESS_SOURCE);
    vga.write_port(VGA_ATTRIBUTE_INDEX, 0x15);
    vga.write_port(VGA_ATTRIBUTE_INDEX, AC_OVERSCAN_COLOR | AC_PALETTE_ADDRESS_SOURCE);  // not a palette register
    vga.write_port(VGA_ATTRIBUTE_INDEX, 0x21);
    EXPECT_EQ(read_attribute(vga, 0x07), 0x07);
    EXPECT_EQ(read_attribute(vga, AC_OVERSCAN_COLOR), 0x21);
    attribute(vga, 0x07, 0x15);
    EXPECT_EQ(read_attribute(vga, 0x07), 0x15);
}

// Sets the read index once and then reads three bytes an entry, relying on the DAC to step to the
// next entry after each third byte. It leaves the DAC in its reading state.
std::vector<std::uint8_t> read_dac(pc::Vga& vga, std::uint8_t entry, int entries)
{
    vga.write_port(VGA_DAC_READ_INDEX, entry);
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 3 * entries; ++i) {
        bytes.push_back(vga.read_port(VGA_DAC_DATA));
    }
    return bytes;
}

TEST(VgaDac, EntryChangesOnlyWithItsThirdByteAndTheIndexAdvances)
{
    pc::Vga vga;
    vga.write_port(VGA_DAC_WRITE_INDEX, 5);
    vga.write_port(VGA_DAC_DATA, 10);
    vga.write_port(VGA_DAC_DATA, 20);
    // Two of three bytes have been written, so entry 5 still reads as black. The reads in between
    // must not lose the pending 10 and 20: the next data write completes the entry with them.
    EXPECT_EQ(read_dac(vga, 5, 1), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(vga.read_port(VGA_DAC_READ_INDEX), 0x03);  // DAC state: reading
    vga.write_port(VGA_DAC_DATA, 0xFF);                  // 6-bit DAC keeps 3Fh
    EXPECT_EQ(vga.read_port(VGA_DAC_WRITE_INDEX), 6);
    vga.write_port(VGA_DAC_DATA, 1);
    vga.write_port(VGA_DAC_DATA, 2);
    vga.write_port(VGA_DAC_DATA, 3);
    EXPECT_EQ(read_dac(vga, 5, 2), (std::vector<std::uint8_t>{10, 20, 0x3F, 1, 2, 3}));
    // The read index advanced past both entries.
    EXPECT_EQ(vga.read_port(VGA_DAC_DATA), 0);
    vga.write_port(VGA_DAC_WRITE_INDEX, 0);
    EXPECT_EQ(vga.read_port(VGA_DAC_READ_INDEX), 0x00);  // DAC state: writing
}

// Mode 12h: 800 dots a line, 525 lines, 25.175 MHz; retrace lines 490-491.
nanoseconds at_dot(long long line, long long dot)
{
    const long long dots = line * 800 + dot;
    // Rounds up to a whole nanosecond and adds one, which puts the time just inside the dot and
    // not on its edge. Dot 10 starts at about 397.2 ns and gives 399; a dot lasts almost 40 ns, so
    // the extra does not reach the next one.
    return nanoseconds((dots * 1'000'000'000LL + 25'175'000 - 1) / 25'175'000 + 1);
}

TEST(VgaInputStatus, RetraceAndDisplayDisabledFollowTheBeamAtSixtyHertz)
{
    struct Case {
        long long line;
        long long dot;
        std::uint8_t status;
    };
    const long long frame = 525;
    const Case cases[] = {
        {0, 10, 0x00},
        {0, 650, 0x01},
        {479, 300, 0x00},
        {480, 10, 0x01},
        {489, 700, 0x01},
        {490, 10, 0x09},
        {491, 790, 0x09},
        {492, 10, 0x01},
        {frame + 100, 10, 0x00},
        {59 * frame + 490, 10, 0x09},
        {60 * frame + 491, 400, 0x09},
    };
    pc::Vga vga;
    pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);
    for (const Case& c : cases) {
        vga.set_time(at_dot(c.line, c.dot));
        EXPECT_EQ(vga.read_port(VGA_INPUT_STATUS_1) &
                      (INPUT_STATUS_1_VERTICAL_RETRACE | INPUT_STATUS_1_DISPLAY_DISABLED),
                  c.status)
            << "line " << c.line << " dot " << c.dot;
    }
}

TEST(VgaMemory, WindowFollowsTheMemoryMapSelect)
{
    struct Case {
        std::uint8_t map;
        std::uint32_t address;
        bool mapped;
        // The plane byte the write lands in, or, for an unmapped address, one that must stay 0.
        // The offset into the window is cut to 16 bits: B8010h in the 128K window at A0000h is
        // offset 18010h and lands at 8010h.
        std::uint16_t plane_address;
    };
    const Case cases[] = {
        {0, 0xA0000, true, 0x0000},  {0, 0xAFFFF, true, 0xFFFF},  {0, 0xB8010, true, 0x8010},
        {1, 0xA1234, true, 0x1234},  {1, 0xB0000, false, 0x0000}, {1, 0x9FFFF, false, 0xFFFF},
        {2, 0xB0010, true, 0x0010},  {2, 0xB8000, false, 0x0000}, {2, 0xAFFFF, false, 0xFFFF},
        {3, 0xB8020, true, 0x0020},  {3, 0xBFFFF, true, 0x7FFF},  {3, 0xB7FFF, false, 0x7FFF},
        {3, 0xC0000, false, 0x0000},
    };
    for (const Case& c : cases) {
        pc::Vga vga;
        planar_64k(vga);
        // The map select takes bits 2 and 3 of the Miscellaneous register, hence the shift.
        gc(vga, GC_MISCELLANEOUS, static_cast<std::uint8_t>(GC_MISCELLANEOUS_GRAPHICS | (c.map << 2)));
        vga.write_memory(c.address, 0x5A);
        // No memory answers outside the window, so the read gives FFh and the write is lost.
        EXPECT_EQ(vga.read_memory(c.address), c.mapped ? 0x5A : 0xFF) << std::hex << c.address;
        EXPECT_EQ(vga.plane_byte(0, c.plane_address), c.mapped ? 0x5A : 0x00) << std::hex << c.address;
    }
}

TEST(VgaMemory, OddEvenPutsCharactersAndAttributesInPlanesZeroAndOne)
{
    pc::Vga vga;
    seq(vga, SEQ_MEMORY_MODE, 0x02);
    seq(vga, SEQ_MAP_MASK, 0x03);
    gc(vga, GC_GRAPHICS_MODE, GC_GRAPHICS_MODE_ODD_EVEN);
    // 0Eh selects the window at B8000h, chains odd and even addresses and leaves the graphics bit
    // clear, as in color text mode.
    gc(vga, GC_MISCELLANEOUS, 0x0E);
    gc(vga, GC_BIT_MASK, 0xFF);
    const std::uint8_t bytes[] = {'A', 0x1F, 'B', 0x4E};
    for (std::uint32_t i = 0; i < 4; ++i) {
        vga.write_memory(0xB8000 + i, bytes[i]);
    }
    EXPECT_EQ(vga.plane_byte(0, 0), 'A');
    EXPECT_EQ(vga.plane_byte(1, 0), 0x1F);
    // Address bit 0 picks the plane and is cleared in the plane address, so B8002h and B8003h both
    // land at address 2, in planes 0 and 1. The odd plane addresses stay unused, which the check
    // of address 1 below confirms.
    EXPECT_EQ(vga.plane_byte(0, 2), 'B');
    EXPECT_EQ(vga.plane_byte(1, 2), 0x4E);
    for (int plane : {2, 3}) {
        EXPECT_EQ(vga.plane_byte(plane, 0), 0);
    }
    EXPECT_EQ(vga.plane_byte(0, 1), 0);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(vga.read_memory(0xB8000 + i), bytes[i]);
    }

    // Planes 2 and 3 (the font and its pair) take the same pairs of
    // addresses; Read Map Select's bit 1 picks the pair a read comes from.
    seq(vga, SEQ_MAP_MASK, 0x0C);
    const std::uint8_t upper[] = {0x81, 0x42, 0x24, 0x18};
    for (std::uint32_t i = 0; i < 4; ++i) {
        vga.write_memory(0xB8000 + i, upper[i]);
    }
    for (std::uint8_t map : {0, 1, 2, 3}) {
        gc(vga, GC_READ_MAP_SELECT, map);
        for (std::uint32_t i = 0; i < 4; ++i) {
            // Within the chosen pair the plane still comes from address bit 0, so Read Map Select
            // 0 and 1 give the same bytes, and so do 2 and 3.
            EXPECT_EQ(vga.read_memory(0xB8000 + i), map >= 2 ? upper[i] : bytes[i])
                << "Read Map Select " << int(map) << ", address " << i;
        }
    }
}

TEST(VgaGeneration, ChangesWithWhatTheScreenShowsOnly)
{
    struct Case {
        const char* name;
        void (*act)(pc::Vga&);
        bool changes;
    };
    // A write that leaves a plane byte as it was, or one that only sets how later writes behave,
    // must not count as a change. Neither do two bytes of a DAC entry, because the entry takes its
    // new color with the third.
    const Case cases[] = {
        {"plane byte changed", [](pc::Vga& v) { v.write_memory(A000 + 7, 0x80); }, true},
        {"plane byte rewritten", [](pc::Vga& v) { v.write_memory(A000 + 8, 0x00); }, false},
        {"map mask", [](pc::Vga& v) { seq(v, SEQ_MAP_MASK, 0x02); }, false},
        {"bit mask", [](pc::Vga& v) { gc(v, GC_BIT_MASK, 0x0F); }, false},
        {"palette register", [](pc::Vga& v) { attribute(v, 3, 0x3F); }, true},
        {"dac two bytes",
         [](pc::Vga& v) {
             v.write_port(VGA_DAC_WRITE_INDEX, 1);
             v.write_port(VGA_DAC_DATA, 9);
             v.write_port(VGA_DAC_DATA, 9);
         },
         false},
        {"dac entry", [](pc::Vga& v) { dac(v, 1, 9, 9, 9); }, true},
        {"pel mask", [](pc::Vga& v) { v.write_port(VGA_DAC_PEL_MASK, 0x0F); }, true},
        {"crtc offset", [](pc::Vga& v) { write_indexed(v, VGA_CRTC_INDEX, CRTC_OFFSET, 0x14); }, true},
    };
    for (const Case& c : cases) {
        pc::Vga vga;
        pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);
        // Taken after the mode set, whose own register and memory writes must not count toward the
        // case.
        const std::uint64_t before = vga.display_generation();
        c.act(vga);
        EXPECT_EQ(vga.display_generation() != before, c.changes) << c.name;
    }
}

}  // namespace
