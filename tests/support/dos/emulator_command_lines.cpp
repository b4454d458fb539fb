#include "tests/support/dos/emulator_command_lines.h"

#include "tests/support/files.h"

namespace boot_disk {

std::vector<std::string> qemu_command_line(const std::filesystem::path& image, const std::filesystem::path& port_output)
{
    return {
        QEMU_PROGRAM,
        // KVM is present on some hosts but hangs in real mode here; TCG
        // alone is the same everywhere.
        "-accel",
        "tcg",
        // A PC with a VGA and a floppy drive, and nothing else to start.
        "-nodefaults",
        "-vga",
        "std",
        "-display",
        "none",
        "-boot",
        "a",
        // QEMU refuses a read-only image on its floppy; the snapshot keeps
        // the guest's writes (there are none) off the file.
        "-drive",
        "file=" + image.string() + ",if=floppy,format=raw,snapshot=on",
        "-debugcon",
        "file:" + port_output.string(),
        // A byte to port F4h ends QEMU with status (value << 1) | 1.
        "-device",
        "isa-debug-exit,iobase=0xf4,iosize=4",
        // A guest that faults three times ends the run, not starts it again.
        "-no-reboot",
    };
}

BochsFiles write_bochs_files(const std::filesystem::path& folder, const std::filesystem::path& image, BochsClock clock)
{
    const BochsFiles files{folder / "bochsrc", folder / "bochs-commands"};
    // $BXSHARE is Bochs's own folder of ROMs, which it sets when the
    // environment does not.
    ravik_test::write_file(files.configuration, "megs: 16\n"
                                                "romimage: file=$BXSHARE/BIOS-bochs-latest\n"
                                                "vgaromimage: file=$BXSHARE/VGABIOS-lgpl-latest\n"
                                                "floppya: 1_44=\"" +
                                                    image.string() +
                                                    "\", status=inserted\n"
                                                    "boot: floppy\n"
                                                    "display_library: x\n"
                                                    "port_e9_hack: enabled=1\n"
                                                    "mouse: enabled=0\n"
                                                    "log: " +
                                                    (folder / "bochs.log").string() +
                                                    "\n"
                                                    "clock: sync=" +
                                                    (clock == BochsClock::emulated ? "none" : "realtime") +
                                                    ", time0=local\n");
    // The debugger is built in and stops before the first instruction:
    // continue.
    ravik_test::write_file(files.debugger_commands, "c\n");
    return files;
}

std::vector<std::string> bochs_command_line(const BochsFiles& files)
{
    return {BOCHS_PROGRAM, "-q", "-f", files.configuration.string(), "-rc", files.debugger_commands.string()};
}

}  // namespace boot_disk
