// The arguments a DOS program's main gets from the start-up, in DOSBox.
#include <gtest/gtest.h>

#include "tests/support/dos/dos_programs.h"

namespace {

TEST(DosCommandLine, ReachesMainSplitAsOnTheHost)
{
    SKIP_WITHOUT_DOSBOX();
    dosbox::Drive drive;
    dosbox::put_programs(drive, {"ARGS.COM"});
    // Through a batch file, so that every byte reaches DOS as it is.
    drive.write("T.BAT", "ARGS a \"b c\"  d\"\"e \"\" \x95\x5C\\x\t\"q>r\" > ARGS.TXT\r\n"
                         "ARGS > NONE.TXT\r\n");
    ASSERT_EQ(dosbox::run(drive, {"call T.BAT"}), 0);

    EXPECT_EQ(drive.read("ARGS.TXT"), "[a]\r\n[b c]\r\n[de]\r\n[]\r\n[\x95\x5C\\x]\r\n[q>r]\r\n");
    EXPECT_EQ(drive.read("NONE.TXT"), "");
}

}  // namespace
