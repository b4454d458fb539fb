// RAVIK.COM and the start-up keep working when every BIOS and DOS call gives
// back the upper halves of the 32-bit registers changed, as a 386 BIOS may:
// DOSBox's own BIOS keeps them, so CLOBBER.COM changes them on its way back.
#include <gtest/gtest.h>

#include "tests/support/dos/dos_programs.h"

namespace {

TEST(DosServices, SurviveABiosThatChangesTheUpperHalvesOfRegisters)
{
    SKIP_WITHOUT_DOSBOX();
    dosbox::Drive drive;
    dosbox::put_programs(drive, {"RAVIK.COM", "ARGS.COM", "KEYAFTER.COM", "VIDMODE.COM", "CLOBBER.COM"});
    // A fault here is most likely a 32-bit address past 64 KiB, which stops
    // the program: the run's end is then the timeout.
    ASSERT_EQ(dosbox::run(drive,
                          {"RAVIK > PLAIN.TXT", "CLOBBER", "RAVIK > USAGE.TXT", "ARGS a \"b c\" > ARGS.TXT",
                           "KEYAFTER 20 4800", "RAVIK ABCDEFGHIJ /w0", "KEYAFTER > WAITS.TXT", "VIDMODE > MODE.TXT"},
                          std::chrono::seconds(30)),
              0);

    ASSERT_FALSE(drive.read("PLAIN.TXT").empty());
    EXPECT_EQ(drive.read("USAGE.TXT"), drive.read("PLAIN.TXT"));
    EXPECT_EQ(drive.read("ARGS.TXT"), "[a]\r\n[b c]\r\n");
    EXPECT_EQ(drive.read("WAITS.TXT"), "48\r\n");
    EXPECT_EQ(drive.read("MODE.TXT"), "03\r\n");
}

}  // namespace
