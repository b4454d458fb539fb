// RAVIK.COM on each DOS PC says the same bytes as the Linux program when run
// with no text, with standard output redirected to a file in DOS and to a
// pipe on Linux: neither is a terminal.
#include <gtest/gtest.h>

#include "tests/support/built_programs.h"
#include "tests/support/child_process.h"
#include "tests/support/dos/dos_pc.h"

namespace {

class DosUsage : public ::testing::TestWithParam<dos_pc::Kind> {};

TEST_P(DosUsage, IsByteForByteTheLinuxProgramsUsage)
{
    DOS_PC_OR_SKIP(pc);
    const dos_pc::Run run = pc->run({.programs = {"RAVIK.COM"}}, {"RAVIK > USAGE.TXT"});
    ASSERT_TRUE(run.completed) << run.log;

    // `ravik | ...`, with no terminal and no display.
    const ravik_test::Outcome linux_program =
        ravik_test::run({.words = {ravik_test::ravik_program().string()}, .unset = {"DISPLAY", "WAYLAND_DISPLAY"}});
    ASSERT_TRUE(linux_program.exited);
    ASSERT_EQ(linux_program.status, 0);
    const std::string& linux_usage = linux_program.output;
    ASSERT_TRUE(linux_usage.starts_with("Ravikon for DOS/V")) << linux_usage;
    EXPECT_EQ(run.batches[0].read("USAGE.TXT"), linux_usage);
}

INSTANTIATE_TEST_SUITE_P(Pcs, DosUsage, ::testing::ValuesIn(dos_pc::every_kind()), dos_pc::name_of);

}  // namespace
