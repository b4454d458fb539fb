// The register sequences of the comparison script run on DOSBox's VGA by
// VGASCRPT.COM and on our model: every logged read, and the planes, palette
// and DAC left at the end, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/bios/video_bios.h"
#include "tests/support/dos/dos_programs.h"
#include "tests/support/dos/vga_dump_compare.h"
#include "tests/support/dos/vga_script.h"
#include "tests/support/dos/vga_script_runner.h"

namespace {

// Where DOSBox 0.74's VGA is not IBM's, the read is compared only in the
// bits the IBM VGA documents, or not at all.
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

const Deviation* deviation_of(const std::string& name)
{
    for (const Deviation& d : DOSBOX_DEVIATIONS) {
        if (name.rfind(d.name, 0) == 0) {
            return &d;
        }
    }
    return nullptr;
}

TEST(DosboxVga, RegisterScriptGivesTheSameReadsPlanesPaletteAndDac)
{
    SKIP_WITHOUT_DOSBOX();
    const vga_script::Script comparison = vga_script::comparison_script();
    const std::string& script = comparison.bytes;
    const std::vector<std::string>& names = comparison.log_names;
    ASSERT_FALSE(script.empty());

    dosbox::Drive drive;
    dosbox::put_programs(drive, {"VGASCRPT.COM"});
    drive.write("SCRIPT.BIN", script);
    ASSERT_EQ(dosbox::run(drive, {"VGASCRPT.COM"}), 0);

    pc::Vga vga;
    pc::bios_set_video_mode(vga, pc::VIDEO_MODE_GRAPHICS_640X480X16);
    const std::string ours = vga_script::run(vga, script);
    const std::string theirs = drive.read("READS.LOG");
    ASSERT_EQ(ours.size(), names.size());
    ASSERT_EQ(theirs.size(), names.size());
    int compared = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Deviation* d = deviation_of(names[i]);
        const std::uint8_t bits = d != nullptr ? d->compared_bits : 0xFF;
        if (bits != 0) {
            ++compared;
        }
        EXPECT_EQ(static_cast<std::uint8_t>(ours[i]) & bits, static_cast<std::uint8_t>(theirs[i]) & bits)
            << names[i] << (d != nullptr ? std::string(" (") + d->why + ")" : "");
    }
    RecordProperty("reads_compared", compared);
    expect_same_dump(vga_script::dump(vga), drive);
}

}  // namespace
