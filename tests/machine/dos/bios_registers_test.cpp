// RAVIK.COM and the start-up keep working when every BIOS and DOS call gives
// back the upper halves of the 32-bit registers changed, as a 386 BIOS may:
// the BIOSes of the PCs here keep them, so CLOBBER.COM changes them on its
// way back.
#include <gtest/gtest.h>

#include "tests/support/dos/dos_pc.h"

namespace {

class DosServices : public ::testing::TestWithParam<dos_pc::Kind> {};

TEST_P(DosServices, SurviveABiosThatChangesTheUpperHalvesOfRegisters)
{
    DOS_PC_OR_SKIP(pc);
    // A fault here is most likely a 32-bit address past 64 KiB, which stops
    // the program: the run's end is then the time limit.
    const dos_pc::Run run =
        pc->run({.programs = {"RAVIK.COM", "ARGS.COM", "KEYAFTER.COM", "VIDMODE.COM", "CLOBBER.COM"}},
                {"RAVIK > PLAIN.TXT", "CLOBBER", "RAVIK > USAGE.TXT", "ARGS a \"b c\" > ARGS.TXT", "KEYAFTER 20 4800",
                 "RAVIK ABCDEFGHIJ /w0", "KEYAFTER > WAITS.TXT", "VIDMODE > MODE.TXT"},
                std::chrono::seconds(30));
    ASSERT_TRUE(run.completed) << run.log;

    const dos_pc::Files& files = run.batches[0];
    ASSERT_FALSE(files.read("PLAIN.TXT").empty());
    EXPECT_EQ(files.read("USAGE.TXT"), files.read("PLAIN.TXT"));
    EXPECT_EQ(files.read("ARGS.TXT"), "[a]\r\n[b c]\r\n");
    EXPECT_EQ(files.read("WAITS.TXT"), "48\r\n");
    EXPECT_EQ(files.read("MODE.TXT"), "03\r\n");
}

INSTANTIATE_TEST_SUITE_P(Pcs, DosServices, ::testing::ValuesIn(dos_pc::every_kind()), dos_pc::name_of);

}  // namespace
