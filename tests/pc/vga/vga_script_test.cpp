// The register sequences of the comparison script run by VGASCRPT.COM on
// the VGAs of DOSBox, QEMU and Bochs and on our model: every logged read,
// and the planes, palette and DAC left at the end, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/bios/video_bios.h"
#include "tests/support/dos/dos_pc.h"
#include "tests/support/dos/vga_dump_compare.h"
#include "tests/support/dos/vga_script.h"
#include "tests/support/dos/vga_script_runner.h"

namespace {

// Where a PC's VGA is not IBM's, a read whose name starts with the
// deviation's is compared only in the bits the IBM VGA documents, or not at
// all; so is the cell (in the planes dumped at the end) of a write sequence
// of that name.
struct Deviation {
    const char* name;
    std::uint8_t compared_bits;
    const char* why;
};

const Deviation DOSBOX_DEVIATIONS[] = {
    // IBM marks these bits "not used"; DOSBox keeps the whole byte written
    // and gives it back, we keep and give back only the bits that exist.
    {"graphics register 03 after", 0x1F, "Data Rotate bits 5-7 not used"},
    {"graphics register 05 after", 0x7B, "Graphics Mode bits 2 and 7 not used"},
    {"graphics register 06 after", 0x0F, "Miscellaneous bits 4-7 not used"},
    {"sequencer register 01 after", 0x3D, "Clocking Mode bits 1, 6 and 7 not used"},
    {"sequencer register 03 after", 0x3F, "Character Map Select bits 6-7 not used"},
    {"sequencer register 04 after", 0x0E, "Memory Mode bits 0 and 4-7 not used"},
    {"attribute palette 02 after the flip-flop sequence", 0x3F, "palette registers are six bits wide"},
    {"index port 3C4 after FF", 0x07, "Sequencer Address bits 3-7 not used"},
    {"index port 3D4 after FF", 0x1F, "CRTC Address bits 5-7 not used"},
    // Vertical Retrace End bit 7 protects CRTC registers 00h-07h but for
    // the Overflow register's line compare bit 8, which stays writable;
    // DOSBox drops the whole write.
    {"CRTC overflow written while locked", 0xEF, "DOSBox protects the line compare bit too"},
    // IBM does not say what 3C8h reads after a read index was set; DOSBox
    // answers read index + 1, we the write index as it was.
    {"DAC write index read while reading", 0x00, "undocumented"},
    // The IBM DAC holds red and green until blue comes and then writes the
    // entry; DOSBox writes each byte into the entry at once.
    {"DAC entry 20 after two of its bytes", 0x00, "DOSBox writes a DAC entry byte by byte"},
};

// QEMU 7.2's standard VGA (-vga std).
const Deviation QEMU_DEVIATIONS[] = {
    {"index port 3D4 after FF", 0x1F, "CRTC Address bits 5-7 not used; QEMU keeps them"},
    // QEMU has no pixel mask register: writes to 3C6h are dropped and reads
    // give 00h.  The display is never masked either.
    {"DAC pixel mask after 5A", 0x00, "QEMU keeps no pixel mask"},
    // With the palette-address bit set the palette feeds the display and
    // IBM's palette registers ignore writes; QEMU takes them.
    {"attribute palette 03 after a write with the palette-address bit set", 0x00,
     "QEMU writes a palette register with the palette-address bit set"},
    // The IBM DAC keeps six bits of each color byte and reads bits 6-7 as
    // 0; QEMU keeps and gives back all eight.  It does hold red and green
    // until blue comes, as IBM's does.
    {"DAC entr", 0x3F, "QEMU's DAC keeps eight bits a color"},
};

// Bochs 2.7's standard VGA.
const Deviation BOCHS_DEVIATIONS[] = {
    // IBM's write mode 3 rotates the CPU byte, ANDs it into the Bit Mask
    // and writes Set/Reset's bit to every selected bit.  Bochs ANDs the
    // byte into the Bit Mask before rotating it, and writes the rotated
    // byte itself, not all ones, where Set/Reset is 1: the same only for a
    // rotate count of 0.
    {"write mode 3 rotate 1", 0x00, "Bochs's write mode 3 masks with the unrotated CPU byte"},
    {"write mode 3 rotate 2", 0x00, "Bochs's write mode 3 masks with the unrotated CPU byte"},
    {"write mode 3 rotate 3", 0x00, "Bochs's write mode 3 masks with the unrotated CPU byte"},
    {"write mode 3 rotate 4", 0x00, "Bochs's write mode 3 masks with the unrotated CPU byte"},
    {"write mode 3 rotate 5", 0x00, "Bochs's write mode 3 masks with the unrotated CPU byte"},
    {"write mode 3 rotate 6", 0x00, "Bochs's write mode 3 masks with the unrotated CPU byte"},
    {"write mode 3 rotate 7", 0x00, "Bochs's write mode 3 masks with the unrotated CPU byte"},
    // IBM marks these bits "not used"; Bochs keeps them and gives them back.
    {"index port 3C4 after FF", 0x07, "Sequencer Address bits 3-7 not used"},
    {"index port 3CE after FF", 0x0F, "Graphics Address bits 4-7 not used"},
    {"index port 3D4 after FF", 0x1F, "CRTC Address bits 5-7 not used"},
    {"attribute palette 02 after the flip-flop sequence", 0x3F, "palette registers are six bits wide"},
    {"attribute palette 03 after a write with the palette-address bit set", 0x00,
     "Bochs writes a palette register with the palette-address bit set"},
    {"DAC entr", 0x3F, "Bochs's DAC keeps eight bits a color"},
    {"DAC entry 20 after two of its bytes", 0x00, "Bochs writes a DAC entry byte by byte"},
};

// What a deviation in the reads leaves in the dump: the palette register
// written with the palette-address bit set, and eight bits a DAC byte.
const DumpDeviation QEMU_AND_BOCHS_DUMP_DEVIATIONS[] = {
    {"PALETTE.BIN", 3, 1, 0x00, "palette register 03 took a write with the palette-address bit set"},
    {"DAC.BIN", 0, 256 * 3, 0x3F, "the DAC keeps eight bits a color"},
};

std::span<const Deviation> deviations_of(dos_pc::Kind kind)
{
    switch (kind) {
    case dos_pc::Kind::dosbox: return DOSBOX_DEVIATIONS;
    case dos_pc::Kind::qemu: return QEMU_DEVIATIONS;
    case dos_pc::Kind::bochs: return BOCHS_DEVIATIONS;
    }
    return {};
}

// The bits of the read or cell of that name that are compared, and why
// not all of them.
std::uint8_t compared_bits(dos_pc::Kind kind, const std::string& name, std::string* why)
{
    std::uint8_t bits = 0xFF;
    for (const Deviation& d : deviations_of(kind)) {
        if (name.starts_with(d.name)) {
            bits &= d.compared_bits;
            *why += std::string(why->empty() ? "" : "; ") + d.why;
        }
    }
    return bits;
}

std::vector<DumpDeviation> dump_deviations_of(dos_pc::Kind kind, const vga_script::Script& script)
{
    std::vector<DumpDeviation> deviations;
    if (kind != dos_pc::Kind::dosbox) {
        deviations.assign(std::begin(QEMU_AND_BOCHS_DUMP_DEVIATIONS), std::end(QEMU_AND_BOCHS_DUMP_DEVIATIONS));
    }
    for (std::size_t cell = 0; cell < script.cell_names.size(); ++cell) {
        std::string why;
        const std::uint8_t bits = compared_bits(kind, script.cell_names[cell], &why);
        for (std::size_t plane = 0; bits != 0xFF && plane < 4; ++plane) {
            deviations.push_back({"PLANES.BIN", plane * pc::Vga::PLANE_BYTES + cell, 1, bits, why});
        }
    }
    return deviations;
}

class PcVga : public ::testing::TestWithParam<dos_pc::Kind> {};

TEST_P(PcVga, RegisterScriptGivesTheSameReadsPlanesPaletteAndDac)
{
    DOS_PC_OR_SKIP(pc);
    const vga_script::Script comparison = vga_script::comparison_script();
    const std::string& script = comparison.bytes;
    const std::vector<std::string>& names = comparison.log_names;
    ASSERT_FALSE(script.empty());

    const dos_pc::Run run = pc->run({.programs = {"VGASCRPT.COM"}, .files = {{"SCRIPT.BIN", script}}}, {"VGASCRPT"});
    ASSERT_TRUE(run.completed) << run.log;
    const dos_pc::Files& files = run.batches[0];

    pc::Vga vga;
    pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);
    const std::string ours = vga_script::run(vga, script);
    const std::string& theirs = files.read("READS.LOG");
    ASSERT_EQ(ours.size(), names.size());
    ASSERT_EQ(theirs.size(), names.size());
    int compared = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string why;
        const std::uint8_t bits = compared_bits(GetParam(), names[i], &why);
        if (bits != 0) {
            ++compared;
        }
        EXPECT_EQ(static_cast<std::uint8_t>(ours[i]) & bits, static_cast<std::uint8_t>(theirs[i]) & bits)
            << names[i] << (why.empty() ? "" : " (" + why + ")");
    }
    RecordProperty("reads_compared", compared);
    expect_same_dump(vga_script::dump(vga), files, pc->name(), dump_deviations_of(GetParam(), comparison));
}

INSTANTIATE_TEST_SUITE_P(Pcs, PcVga, ::testing::ValuesIn(dos_pc::every_kind()), dos_pc::name_of);

}  // namespace
