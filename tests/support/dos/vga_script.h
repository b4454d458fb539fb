// The register scripts that VGASCRPT.COM runs on a VGA under DOS and the
// tests run on the model: a byte string of operations, each an opcode and
// little-endian operands, ended by END.  Every logged read appends its byte
// to the read log, so two VGAs that behave alike give the same log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vga_script {

enum class Op : std::uint8_t {
    end = 0x00,
    out_byte = 0x01,     // port16 value8
    out_word = 0x02,     // port16 value16: low byte to port, high byte to port + 1
    in_logged = 0x03,    // port16
    in_unlogged = 0x04,  // port16: for input status 1, whose retrace bits follow the beam
    read_logged = 0x05,  // offset16: the byte at A000:offset
    write = 0x06,        // offset16 value8
};

// A script and a name for each byte it logs, in order, to say which
// register sequence a difference belongs to; and for each cell (a byte
// offset in all four planes, from 0 up) the sequence that left it.
struct Script {
    std::string bytes;
    std::vector<std::string> log_names;
    std::vector<std::string> cell_names;
};

// The sequences compared with DOSBox's VGA, to run right after a mode 12h set.
Script comparison_script();

}  // namespace vga_script
