// Bochs as a boot disk PC: another VGA model, the Bochs BIOS and the LGPL
// VGA BIOS.  Its X display is the only one built, so it shows its screen on
// an Xvfb of the run's own.
#include "tests/support/dos/boot_disk_pc.h"
#include "tests/support/dos/emulator_command_lines.h"
#include "tests/support/files.h"
#include "tests/support/xvfb.h"

namespace boot_disk {

namespace {

class BochsPc : public BootDiskPc {
public:
    std::string name() const override { return "Bochs"; }

    std::string unavailable_reason() const override
    {
        if (!ravik_test::installed(BOCHS_PROGRAM)) {
            return "Bochs is not installed (scripts/setup test installs it)";
        }
        if (!ravik_test::installed("Xvfb")) {
            return "Xvfb is not installed, and Bochs needs an X display (scripts/setup test installs it)";
        }
        return {};
    }

protected:
    ravik_test::Outcome boot(const std::filesystem::path& image, std::chrono::seconds time_limit) override
    {
        const ravik_test::Xvfb xvfb;
        if (!xvfb.running()) {
            return {.errors = "Xvfb did not start"};
        }
        const std::filesystem::path folder = image.parent_path();
        const BochsFiles files = write_bochs_files(folder, image, BochsClock::emulated);
        return ravik_test::run(
            {.words = bochs_command_line(files), .set = {{"DISPLAY", xvfb.display()}}, .time_limit = time_limit});
    }
};

}  // namespace

std::unique_ptr<dos_pc::DosPc> bochs() { return std::make_unique<BochsPc>(); }

}  // namespace boot_disk
