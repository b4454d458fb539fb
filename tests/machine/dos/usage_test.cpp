// RAVIK.COM under DOSBox says the same bytes as the Linux program when run
// with no text, with standard output redirected to a file in DOS and to a
// pipe on Linux: neither is a terminal.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/dos/dos_programs.h"

namespace {

TEST(DosUsage, IsByteForByteTheLinuxProgramsUsage)
{
    SKIP_WITHOUT_DOSBOX();
    dosbox::Drive drive;
    dosbox::put_programs(drive, {"RAVIK.COM"});
    ASSERT_EQ(dosbox::run(drive, {"RAVIK > USAGE.TXT"}), 0);

    // `ravik | ...`, with no terminal and no display.
    const ravik_test::Outcome linux_program =
        ravik_test::run({.words = {ravik_test::ravik_program().string()}, .unset = {"DISPLAY", "WAYLAND_DISPLAY"}});
    ASSERT_TRUE(linux_program.exited);
    ASSERT_EQ(linux_program.status, 0);
    const std::string& linux_usage = linux_program.output;
    ASSERT_TRUE(linux_usage.starts_with("Ravikon for DOS/V")) << linux_usage;
    EXPECT_EQ(drive.read("USAGE.TXT"), linux_usage);
}

}  // namespace
