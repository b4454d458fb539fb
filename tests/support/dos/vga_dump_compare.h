// The planes, palette and DAC that VGADUMP.COM or VGASCRPT.COM wrote on a
// DOS PC against the model's, with the first differences named.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "tests/support/dos/dos_pc.h"
#include "tests/support/dos/vga_script_runner.h"

// Bytes of a dump where a PC's VGA is not IBM's: compared only in the bits
// the IBM VGA documents, or not at all.
struct DumpDeviation {
    const char* file;  // "DAC.BIN"
    std::size_t first;
    std::size_t count;
    std::uint8_t compared_bits;
    std::string why;
};

// One file's bytes, ours against the PC's; name_of(i) says where byte i
// belongs.
void expect_same_file(const std::string& file, const std::string& ours, const dos_pc::Files& theirs,
                      const std::string& pc, std::span<const DumpDeviation> deviations,
                      const std::function<std::string(std::size_t)>& name_of);

// The PC's name says whose bytes differ.
void expect_same_dump(const vga_script::Dump& ours, const dos_pc::Files& theirs, const std::string& pc,
                      std::span<const DumpDeviation> deviations = {});
