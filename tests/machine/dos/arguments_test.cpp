// The arguments a DOS program's main gets from the start-up, on each DOS PC.
#include <gtest/gtest.h>

#include "tests/support/dos/dos_pc.h"

namespace {

class DosCommandLine : public ::testing::TestWithParam<dos_pc::Kind> {};

TEST_P(DosCommandLine, ReachesMainSplitAsOnTheHost)
{
    DOS_PC_OR_SKIP(pc);
    // From a batch file, so that every byte reaches DOS as it is.
    const dos_pc::Run run = pc->run({.programs = {"ARGS.COM"}},
                                    {"ARGS a \"b c\"  d\"\"e \"\" \x95\x5C\\x\t\"q>r\" > ARGS.TXT", "ARGS > NONE.TXT"});
    ASSERT_TRUE(run.completed) << run.log;

    EXPECT_EQ(run.batches[0].read("ARGS.TXT"), "[a]\r\n[b c]\r\n[de]\r\n[]\r\n[\x95\x5C\\x]\r\n[q>r]\r\n");
    EXPECT_EQ(run.batches[0].read("NONE.TXT"), "");
}

INSTANTIATE_TEST_SUITE_P(Pcs, DosCommandLine, ::testing::ValuesIn(dos_pc::every_kind()), dos_pc::name_of);

}  // namespace
