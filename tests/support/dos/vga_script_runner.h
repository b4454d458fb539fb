// Runs a register script (vga_script.h) on the VGA model, as VGASCRPT.COM
// runs it on a VGA under DOS, and dumps the model's planes, palette and DAC
// through its ports, as VGADUMP.COM does.
#pragma once

#include <string>
#include <string_view>

#include "pc/vga/vga.h"

namespace vga_script {

// The read log; throws std::invalid_argument on a malformed script.
std::string run(pc::Vga& vga, std::string_view script);

// What VGADUMP.COM writes, read the way it reads it.
struct Dump {
    std::string planes;   // PLANES.BIN: 4 x 64 KiB, plane 0 first
    std::string palette;  // PALETTE.BIN: 16 bytes
    std::string dac;      // DAC.BIN: 256 x red, green, blue
};
Dump dump(pc::Vga& vga);

}  // namespace vga_script
