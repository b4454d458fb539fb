// What the boot disk's kernel sends to the host through port E9h
// (programs/bootdisk/host_port.h), read back: the console's text, each
// program's end and exit code, and each file a program created, which
// exists nowhere else since the disk is only read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace boot_disk {

struct ProgramEnd {
    std::string name;  // "RAVIK.COM"
    int how = 0;       // 0 ended, 3 stayed resident
    int code = 0;
};

struct CreatedFile {
    std::string name;
    std::string bytes;
};

// One stretch of the run: the lines of a start file between two batch
// marks (batch_mark_line).
struct Stretch {
    std::string console;
    std::vector<ProgramEnd> ended;
    std::vector<CreatedFile> files;  // in the order they were created
};

struct HostStream {
    bool kernel_started = false;
    // The start file's last line, POWEROFF, was reached: every line before
    // it ran.
    bool powered_off = false;
    std::vector<Stretch> stretches;  // at least one once the kernel started
};

// The start file line that begins a new stretch; its own text is not kept.
std::string batch_mark_line();

// Decodes from the kernel's first record, so that what an emulator prints
// before the guest does is left out, up to POWEROFF.COM's start, after
// which only the emulator speaks.  A stream cut short gives what came.
HostStream decode(std::string_view bytes);

}  // namespace boot_disk
