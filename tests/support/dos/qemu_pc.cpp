// QEMU as a boot disk PC: its own VGA model (-vga std) with SeaBIOS and
// SeaVGABIOS, under TCG, since KVM is not to be relied on here.
#include "tests/support/dos/boot_disk_pc.h"
#include "tests/support/dos/emulator_command_lines.h"
#include "tests/support/files.h"

namespace boot_disk {

namespace {

class QemuPc : public BootDiskPc {
public:
    std::string name() const override { return "QEMU"; }

    std::string unavailable_reason() const override
    {
        if (!ravik_test::installed(QEMU_PROGRAM)) {
            return "QEMU is not installed (scripts/setup test installs it)";
        }
        return {};
    }

protected:
    ravik_test::Outcome boot(const std::filesystem::path& image, std::chrono::seconds time_limit) override
    {
        const std::filesystem::path port = image.parent_path() / "E9.BIN";
        ravik_test::Outcome o = ravik_test::run({.words = qemu_command_line(image, port), .time_limit = time_limit});
        o.output = std::filesystem::exists(port) ? ravik_test::read_file(port) : std::string();
        return o;
    }
};

}  // namespace

std::unique_ptr<dos_pc::DosPc> qemu() { return std::make_unique<QemuPc>(); }

}  // namespace boot_disk
