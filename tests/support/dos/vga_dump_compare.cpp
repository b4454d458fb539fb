/*
 * Compares the model's dump with the files a DOS PC wrote, byte by byte, and reports differences
 * as test failures. The deviations are first turned into one mask per byte, and both sides go
 * through that mask before they are compared. The dump comparison calls the file comparison once
 * per file, each time with a function that turns a byte index into a plane, register or color
 * name.
 */
#include "tests/support/dos/vga_dump_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int SHOWN = 8;

std::string hex(unsigned value, int digits)
{
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The bits of each byte of the file that are compared.
std::vector<std::uint8_t> compared_bits(std::span<const DumpDeviation> deviations, const std::string& file,
                                        std::size_t bytes)
{
    // Every bit counts until a deviation clears it. Overlapping deviations combine, 3Fh and 0Fh
    // leaving 0Fh, and a mask of 00h leaves the byte out.
    std::vector<std::uint8_t> bits(bytes, 0xFF);
    for (const DumpDeviation& d : deviations) {
        if (file == d.file) {
            for (std::size_t i = d.first; i < std::min(bytes, d.first + d.count); ++i) {
                bits[i] &= d.compared_bits;
            }
        }
    }
    return bits;
}

}  // namespace

void expect_same_file(const std::string& file, const std::string& ours, const dos_pc::Files& files,
                      const std::string& pc, std::span<const DumpDeviation> deviations,
                      const std::function<std::string(std::size_t)>& name_of)
{
    const std::string& theirs = files.read(file);
    // The loop below indexes both strings by our size, so unequal sizes must stop here. This
    // leaves only this function; the caller goes on to its next file.
    ASSERT_EQ(ours.size(), theirs.size()) << file;
    const std::vector<std::uint8_t> bits = compared_bits(deviations, file, ours.size());
    int differences = 0;
    std::string shown;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if ((ours[i] & bits[i]) == (theirs[i] & bits[i])) {
            continue;
        }
        if (++differences <= SHOWN) {
            // Without the cast a signed char FFh would widen and print as FFFFFFFF.
            shown += "\n  " + name_of(i) + ": ours " + hex(static_cast<std::uint8_t>(ours[i]), 2) + ", " + pc + " " +
                     hex(static_cast<std::uint8_t>(theirs[i]), 2);
        }
    }
    EXPECT_EQ(differences, 0) << file << " differs in " << differences << " bytes:" << shown;
}

void expect_same_dump(const vga_script::Dump& ours, const dos_pc::Files& theirs, const std::string& pc,
                      std::span<const DumpDeviation> deviations)
{
    expect_same_file("PLANES.BIN", ours.planes, theirs, pc, deviations, [](std::size_t i) {
        return "plane " + std::to_string(i >> 16) + " offset " + hex(i & 0xFFFF, 4);
    });
    expect_same_file("PALETTE.BIN", ours.palette, theirs, pc, deviations,
                     [](std::size_t i) { return "palette register " + hex(i, 2); });
    static constexpr const char* CHANNELS[] = {"red", "green", "blue"};
    // Three bytes make an entry: byte 50 is entry 10h, blue.
    expect_same_file("DAC.BIN", ours.dac, theirs, pc, deviations,
                     [](std::size_t i) { return "DAC entry " + hex(i / 3, 2) + " " + CHANNELS[i % 3]; });
}
