// What the video BIOS leaves in the VGA after INT 10h AX=0012h and
// AX=0003h: ours against the BIOSes of DOSBox, QEMU (SeaVGABIOS) and Bochs
// (the LGPL VGA BIOS), each dumped by MODEDUMP.COM right after the mode
// set: the registers, the palette, the DAC, and the memory as the mode
// maps it (the four planes of mode 12h, the text at B8000h of mode 03h).
//
// The font that mode 03h loads into plane 2 is not compared: each BIOS has
// its own 8 x 16 font, and ours is given none by the PC, which leaves the
// character shapes blank (the presenters draw text themselves).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ibm/vga_registers.h"
#include "pc/bios/video_bios.h"
#include "tests/support/dos/dos_pc.h"
#include "tests/support/dos/vga_dump_compare.h"
#include "tests/support/dos/vga_script_runner.h"

namespace {

constexpr int SEQUENCER_REGISTERS = 5;
constexpr int CRTC_REGISTERS = 0x19;
constexpr int GC_REGISTERS = 9;
constexpr int AC_REGISTERS = 0x15;
constexpr std::uint32_t TEXT_MEMORY = 0xB8000;
constexpr std::uint32_t TEXT_BYTES = 0x8000;
// Graphics Miscellaneous: memory map bits 2-3, chain odd/even bit 1;
// Graphics Mode bit 4, odd/even.
constexpr std::uint8_t MISC_MAP_AND_CHAIN = 0x0E;
constexpr std::uint8_t MISC_MAP_A0000_64K = 0x04;
constexpr std::uint8_t MODE_ODD_EVEN = 0x10;

// REGS.BIN as MODEDUMP.COM writes it, read the same way from the model.
std::string registers_of(pc::Vga& vga)
{
    std::string regs;
    const auto push = [&regs](std::uint8_t byte) { regs.push_back(static_cast<char>(byte)); };
    const auto indexed = [&](std::uint16_t port, int count) {
        for (int i = 0; i < count; ++i) {
            vga.write_port(port, static_cast<std::uint8_t>(i));
            push(vga.read_port(static_cast<std::uint16_t>(port + 1)));
        }
    };
    push(vga.read_port(VGA_MISC_OUTPUT_READ));
    indexed(VGA_SEQUENCER_INDEX, SEQUENCER_REGISTERS);
    indexed(VGA_CRTC_INDEX, CRTC_REGISTERS);
    indexed(VGA_GC_INDEX, GC_REGISTERS);
    for (int i = 0; i < AC_REGISTERS; ++i) {
        vga.read_port(VGA_INPUT_STATUS_1);
        vga.write_port(VGA_ATTRIBUTE_INDEX, static_cast<std::uint8_t>(i));
        push(vga.read_port(VGA_ATTRIBUTE_READ));
    }
    vga.read_port(VGA_INPUT_STATUS_1);
    vga.write_port(VGA_ATTRIBUTE_INDEX, AC_PALETTE_ADDRESS_SOURCE);
    push(vga.read_port(VGA_DAC_PEL_MASK));
    return regs;
}

std::string register_name(std::size_t i)
{
    char name[40];
    if (i == 0) {
        std::snprintf(name, sizeof name, "Miscellaneous Output");
    } else if (i < 1 + SEQUENCER_REGISTERS) {
        std::snprintf(name, sizeof name, "sequencer %02zX", i - 1);
    } else if (i < 1 + SEQUENCER_REGISTERS + CRTC_REGISTERS) {
        std::snprintf(name, sizeof name, "CRTC %02zX", i - 1 - SEQUENCER_REGISTERS);
    } else if (i < 1 + SEQUENCER_REGISTERS + CRTC_REGISTERS + GC_REGISTERS) {
        std::snprintf(name, sizeof name, "graphics %02zX", i - 1 - SEQUENCER_REGISTERS - CRTC_REGISTERS);
    } else if (i < 1 + SEQUENCER_REGISTERS + CRTC_REGISTERS + GC_REGISTERS + AC_REGISTERS) {
        std::snprintf(name, sizeof name, "attribute %02zX",
                      i - 1 - SEQUENCER_REGISTERS - CRTC_REGISTERS - GC_REGISTERS);
    } else {
        std::snprintf(name, sizeof name, "DAC pixel mask");
    }
    return name;
}

// The text as a program reads it at B8000h in the mode set.
std::string text_of(pc::Vga& vga)
{
    std::string text;
    for (std::uint32_t offset = 0; offset < TEXT_BYTES; ++offset) {
        text.push_back(static_cast<char>(vga.read_memory(TEXT_MEMORY + offset)));
    }
    return text;
}

// The planes as MODEDUMP.COM reads them: A0000h for 64 KiB, no odd/even.
vga_script::Dump planes_of(pc::Vga& vga)
{
    vga.write_port(VGA_GC_INDEX, GC_MISCELLANEOUS);
    const std::uint8_t misc = vga.read_port(VGA_GC_DATA);
    vga.write_port(VGA_GC_DATA, static_cast<std::uint8_t>((misc & ~MISC_MAP_AND_CHAIN) | MISC_MAP_A0000_64K));
    vga.write_port(VGA_GC_INDEX, GC_GRAPHICS_MODE);
    const std::uint8_t mode = vga.read_port(VGA_GC_DATA);
    vga.write_port(VGA_GC_DATA, static_cast<std::uint8_t>(mode & ~MODE_ODD_EVEN));
    vga_script::Dump d = vga_script::dump(vga);
    vga.write_port(VGA_GC_INDEX, GC_GRAPHICS_MODE);
    vga.write_port(VGA_GC_DATA, mode);
    vga.write_port(VGA_GC_INDEX, GC_MISCELLANEOUS);
    vga.write_port(VGA_GC_DATA, misc);
    return d;
}

// Where REGS.BIN's bytes sit.
constexpr std::size_t SEQUENCER_AT = 1;
constexpr std::size_t CRTC_AT = SEQUENCER_AT + SEQUENCER_REGISTERS;
constexpr std::size_t GC_AT = CRTC_AT + CRTC_REGISTERS;
constexpr std::size_t PEL_MASK_AT = GC_AT + GC_REGISTERS + AC_REGISTERS;

constexpr std::uint8_t MODE_12H = pc::VIDEO_MODE_GRAPHICS_640X480X16;
constexpr std::uint8_t MODE_03H = pc::VIDEO_MODE_TEXT_80X25;

struct KnownDifference {
    dos_pc::Kind pc;
    std::uint8_t mode;
    DumpDeviation where;
};

using dos_pc::Kind;

// Every byte in which another PC's mode set leaves the VGA otherwise than
// ours, and why; each is compared only in the bits given.
const KnownDifference KNOWN_DIFFERENCES[] = {
    // DOSBox reads the sequencer's Reset register as 00h, a sequencer held
    // in reset, where the running VGA reads 03h.
    {Kind::dosbox, MODE_12H, {"REGS.BIN", SEQUENCER_AT + SEQ_RESET, 1, 0x00, "DOSBox reads Reset as 00h"}},
    {Kind::dosbox, MODE_03H, {"REGS.BIN", SEQUENCER_AT + SEQ_RESET, 1, 0x00, "DOSBox reads Reset as 00h"}},
    // Memory Mode: IBM's mode 12h has bit 2 set (odd/even off), 06h; DOSBox's
    // BIOS leaves 02h.  In mode 03h it sets 07h, where IBM has 02h: bit 2
    // (odd/even off; DOSBox's text memory does not depend on it) and the
    // unused bit 0.
    {Kind::dosbox, MODE_12H, {"REGS.BIN", SEQUENCER_AT + SEQ_MEMORY_MODE, 1, 0xFB, "odd/even left on"}},
    {Kind::dosbox, MODE_03H, {"REGS.BIN", SEQUENCER_AT + SEQ_MEMORY_MODE, 1, 0xFA, "odd/even off, bit 0"}},
    // Color Don't Care matters only to read mode 1, which text modes do not
    // use: IBM's table has 00h, the three other BIOSes 0Fh.
    {Kind::dosbox, MODE_03H, {"REGS.BIN", GC_AT + GC_COLOR_DONT_CARE, 1, 0x00, "Color Don't Care 0Fh"}},
    {Kind::qemu, MODE_03H, {"REGS.BIN", GC_AT + GC_COLOR_DONT_CARE, 1, 0x00, "Color Don't Care 0Fh"}},
    {Kind::bochs, MODE_03H, {"REGS.BIN", GC_AT + GC_COLOR_DONT_CARE, 1, 0x00, "Color Don't Care 0Fh"}},
    // QEMU's VGA has no pixel mask register and reads 3C6h as 00h.
    {Kind::qemu, MODE_12H, {"REGS.BIN", PEL_MASK_AT, 1, 0x00, "QEMU keeps no pixel mask"}},
    {Kind::qemu, MODE_03H, {"REGS.BIN", PEL_MASK_AT, 1, 0x00, "QEMU keeps no pixel mask"}},
    // The LGPL VGA BIOS puts the text cursor on scanlines 14-15 of the
    // 16, IBM's on 13-14.
    {Kind::bochs, MODE_03H, {"REGS.BIN", CRTC_AT + CRTC_CURSOR_START, 2, 0x00, "cursor on scanlines 14-15"}},
};

std::vector<DumpDeviation> known_differences(Kind pc, std::uint8_t mode)
{
    std::vector<DumpDeviation> known;
    for (const KnownDifference& k : KNOWN_DIFFERENCES) {
        if (k.pc == pc && k.mode == mode) {
            known.push_back(k.where);
        }
    }
    return known;
}

std::string text_place(std::size_t i)
{
    return "B8000h + " + std::to_string(i) + (i % 2 == 0 ? " (character)" : " (attribute)");
}

class ModeSetOnPc : public ::testing::TestWithParam<dos_pc::Kind> {};

TEST_P(ModeSetOnPc, LeavesTheVgaAsOurBiosDoesButForTheKnownDifferences)
{
    DOS_PC_OR_SKIP(pc);
    const std::uint8_t modes[] = {MODE_12H, MODE_03H};
    const std::vector<dos_pc::Batch> batches = {{"MODEDUMP 12"}, {"MODEDUMP 03"}};
    const dos_pc::Run run = pc->run({.programs = {"MODEDUMP.COM"}}, batches, std::chrono::seconds(60));
    ASSERT_TRUE(run.completed) << run.log;
    for (std::size_t m = 0; m < std::size(modes); ++m) {
        SCOPED_TRACE("mode " + std::to_string(modes[m] >> 4) + std::to_string(modes[m] & 0xF) + "h");
        pc::Vga vga;
        pc::bios_set_video_mode(vga, modes[m]);
        const std::string text = text_of(vga);
        const std::string registers = registers_of(vga);
        const vga_script::Dump ours = planes_of(vga);
        const dos_pc::Files& theirs = run.batches[m];
        const std::vector<DumpDeviation> known = known_differences(GetParam(), modes[m]);

        expect_same_file("REGS.BIN", registers, theirs, pc->name(), known, register_name);
        if (modes[m] == MODE_12H) {
            expect_same_dump(ours, theirs, pc->name(), known);
        } else {
            expect_same_file("TEXT.BIN", text, theirs, pc->name(), known, text_place);
            expect_same_file("PALETTE.BIN", ours.palette, theirs, pc->name(), known,
                             [](std::size_t i) { return "palette register " + std::to_string(i); });
            expect_same_file("DAC.BIN", ours.dac, theirs, pc->name(), known,
                             [](std::size_t i) { return "DAC byte " + std::to_string(i); });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pcs, ModeSetOnPc, ::testing::ValuesIn(dos_pc::every_kind()), dos_pc::name_of);

}  // namespace
