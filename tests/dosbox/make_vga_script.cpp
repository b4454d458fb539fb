// Build step: writes the comparison script for VGASCRPT.COM and, one line
// per logged byte, the names of the reads it logs.
#include <cstdio>
#include <fstream>

#include "tests/dosbox/vga_script.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_vga_script SCRIPT.BIN NAMES.TXT\n");
        return 2;
    }
    const vga_script::Script script = vga_script::comparison_script();
    std::ofstream bytes(argv[1], std::ios::binary);
    bytes << script.bytes;
    std::ofstream names(argv[2]);
    for (const std::string& name : script.log_names) {
        names << name << '\n';
    }
    bytes.close();
    names.close();
    return bytes && names ? 0 : 1;
}
