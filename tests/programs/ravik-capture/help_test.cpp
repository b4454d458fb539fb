// ravik-capture's --help and --version.
#include <gtest/gtest.h>

#include <string>

#include "tests/programs/ravik-capture/capture_fixture.h"

namespace {

using capture_test::Capture;
using ravik_test::Outcome;

TEST_F(Capture, HelpAndVersionGoToStandardOutput)
{
    // The -o here has no file after it, so status 0 also shows that --help is answered before the
    // missing argument counts as an error.
    const Outcome help = run({"--help", "-o"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: ravik-capture [OPTION]... -o FILE TEXT [/wN]\n"));
    const Outcome version = run({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "ravik-capture (ravik) 1.0.0\n");
    // Joined, the two are empty only if neither run wrote to standard error.
    EXPECT_EQ(help.errors + version.errors, "");
}

TEST_F(Capture, HelpAndVersionThatCannotBeWrittenEndWithStatus1)
{
    for (const char* asked : {"--help", "--version"}) {
        SCOPED_TRACE(asked);
        // Opening /dev/full succeeds and writing to it fails with ENOSPC, so the program has to
        // notice a failed write, not a failed open.
        const Outcome o = ravik_test::run(command({asked}, in_shell("exec \"$@\" > /dev/full")));
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.errors, "ravik-capture: cannot write standard output: No space left on device\n");
    }
}

}  // namespace
