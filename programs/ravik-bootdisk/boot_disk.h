// The sign's boot disk: BOOT.BIN's boot sector, RAVIK.SYS (the kernel),
// DOSVFONT.COM, RAVIK.COM and AUTOEXEC.BAT, which runs the two, on a
// 1.44 MB floppy image.  The four programs are those of this build, carried
// inside the program that writes the image.
#pragma once

#include <string>
#include <vector>

namespace bootdisk {

// The image for the sign's arguments, the text and its option, in CP932.
// Throws CommandLineError (start_file.h) when they cannot go on a DOS
// command line.
std::string boot_disk_image(const std::vector<std::string>& sign_arguments);

}  // namespace bootdisk
