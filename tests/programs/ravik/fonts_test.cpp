// The built program on a machine without the fonts, or with a damaged one:
// the usage text and --help still work, and a text to show ends with
// status 1 and a message that says what to install.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "tests/programs/ravik/ravik_command.h"
#include "tests/support/files.h"
#include "tests/support/mount_namespace.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::InputBytes;
using ravik_test::Outcome;
using ravik_test::ravik_command;
using ravik_test::USAGE_END;

// A machine without the fonts: a mount namespace of its own with empty
// folders over the font folders.  Needs user namespaces (or root).
TEST(Fonts, WithoutThemTheUsageWorksAndTheSignNamesEveryMissingPackage)
{
    const std::vector<std::string> no_fonts = {
        "unshare",
        "--map-root-user",
        "--mount",
        "sh",
        "-c",
        "for d in /usr/share/fonts/X11/misc /usr/local/share/fonts/X11/misc /usr/share/unifont; do"
        "  if [ -d $d ]; then mount -t tmpfs none $d || exit 125; fi; "
        "done; XDG_DATA_DIRS=/nonexistent exec \"$0\" \"$@\"",
    };
    const Outcome probe = ravik_test::run(ravik_command({"--version"}, InputBytes{}, 10s, no_fonts));
    if (!probe.exited || probe.status != 0) {
        GTEST_SKIP() << "no mount namespace here: " << probe.output << probe.errors;
    }

    const Outcome usage = ravik_test::run(ravik_command({}, InputBytes{}, 10s, no_fonts));
    EXPECT_EQ(usage.status, 0);
    EXPECT_TRUE(usage.output.ends_with(USAGE_END));
    const Outcome help = ravik_test::run(ravik_command({"--help"}, InputBytes{}, 10s, no_fonts));
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find(USAGE_END), std::string::npos);

    const Outcome sign = ravik_test::run(ravik_command({"\u30C6\u30B9\u30C8"}, InputBytes{"x"}, 10s, no_fonts));
    ASSERT_TRUE(sign.exited);
    EXPECT_EQ(sign.status, 1);
    for (const char* file : {"shnmk16.pcf.gz", "shnm8x16r.pcf.gz", "f16.pcf.gz", "unifont_jp.hex"}) {
        EXPECT_NE(sign.errors.find(file), std::string::npos) << file;
    }
    EXPECT_TRUE(sign.errors.ends_with("apt-get install xfonts-shinonome xfonts-efont-unicode unifont\n"))
        << sign.errors;
}

// A damaged font file in the place of an installed one, bind-mounted over it
// in a mount namespace of its own: the program ends with status 1 and says
// which file is damaged and which package to reinstall, once the screen is
// back.
TEST(Fonts, ADamagedOneEndsTheProgramWithItsPathAndPackage)
{
    if (!ravik_test::private_mounts_allowed()) {
        GTEST_SKIP() << "no mount namespace for an unprivileged user here";
    }
    const ravik_test::TempFolder folder("damaged-font");
    ravik_test::write_file(folder / "empty", "");
    const std::string installed = pc::find_font_files().jis_x0208;
    const Outcome said = ravik_test::run(ravik_command({"\u30C6\u30B9\u30C8", "/w0"}, InputBytes{"x"}, 20s,
                                                       ravik_test::with_file_over(installed, folder / "empty")));
    ASSERT_TRUE(said.exited);
    EXPECT_EQ(said.status, 1);
    EXPECT_EQ(said.errors, "ravik: " + installed +
                               ": not a font FreeType can read; reinstall the Debian package "
                               "xfonts-shinonome\n");
}

}  // namespace
