#include "tests/support/dos/vga_dump_compare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr int SHOWN = 8;

std::string hex(unsigned value, int digits)
{
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// name_of(i) says where byte i of the file belongs.
template <typename NameOf>
void expect_same_bytes(const std::string& file, const std::string& ours, const std::string& theirs, NameOf name_of)
{
    ASSERT_EQ(ours.size(), theirs.size()) << file;
    int differences = 0;
    std::string shown;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == theirs[i]) {
            continue;
        }
        if (++differences <= SHOWN) {
            shown += "\n  " + name_of(i) + ": ours " + hex(static_cast<std::uint8_t>(ours[i]), 2) + ", DOSBox " +
                     hex(static_cast<std::uint8_t>(theirs[i]), 2);
        }
    }
    EXPECT_EQ(differences, 0) << file << " differs in " << differences << " bytes:" << shown;
}

}  // namespace

void expect_same_dump(const vga_script::Dump& ours, const dosbox::Drive& drive)
{
    expect_same_bytes("PLANES.BIN", ours.planes, drive.read("PLANES.BIN"), [](std::size_t i) {
        return "plane " + std::to_string(i >> 16) + " offset " + hex(i & 0xFFFF, 4);
    });
    expect_same_bytes("PALETTE.BIN", ours.palette, drive.read("PALETTE.BIN"),
                      [](std::size_t i) { return "palette register " + hex(i, 2); });
    static constexpr const char* CHANNELS[] = {"red", "green", "blue"};
    expect_same_bytes("DAC.BIN", ours.dac, drive.read("DAC.BIN"),
                      [](std::size_t i) { return "DAC entry " + hex(i / 3, 2) + " " + CHANNELS[i % 3]; });
}
