// How QEMU and Bochs are started to boot a floppy image with port E9h
// carried out to the host and a way for the guest to power them off.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace boot_disk {

constexpr const char* QEMU_PROGRAM = "qemu-system-i386";
constexpr const char* BOCHS_PROGRAM = "bochs";

// QEMU from the image, which it does not change, with what the guest writes
// to port E9h going to the file port_output.
std::vector<std::string> qemu_command_line(const std::filesystem::path& image,
                                           const std::filesystem::path& port_output);

// Bochs's clock: emulated, so that a pause costs only the instructions it
// takes; or kept with the host's, for rates to be measured in real time.
enum class BochsClock { emulated, host };

struct BochsFiles {
    std::filesystem::path configuration;
    std::filesystem::path debugger_commands;
};

// The configuration and the debugger's commands, written into folder.
BochsFiles write_bochs_files(const std::filesystem::path& folder, const std::filesystem::path& image, BochsClock clock);
// Bochs with those; what the guest writes to port E9h comes on its standard
// output, after a banner of its own.
std::vector<std::string> bochs_command_line(const BochsFiles& files);

}  // namespace boot_disk
