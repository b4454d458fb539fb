// The built program's usage text through a pipe, and the start-up's own
// --help and --version, which only the one argument asks for: the help in
// the locale's charset, and each of them failing where it cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "tests/programs/ravik/ravik_command.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::InputBytes;
using ravik_test::Outcome;
using ravik_test::ravik_command;
using ravik_test::USAGE_END;

TEST(Usage, GoesThroughAPipeAsCodePage932Bytes)
{
    const Outcome o = ravik_test::run(ravik_command({}, InputBytes{}, 10s));
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.output.starts_with("Ravikon for DOS/V version1.00\r\n"));
    EXPECT_NE(o.output.find("\r\n\x81\x73\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x81\x74\r\n"), std::string::npos);
    EXPECT_TRUE(o.output.ends_with(USAGE_END));
    EXPECT_EQ(o.errors, "");
}

TEST(Usage, HelpAndVersionAloneAreTheStartupsAndAnythingElseIsTheText)
{
    const Outcome help = ravik_test::run(ravik_command({"--help"}, InputBytes{}, 10s));
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.errors, "");
    EXPECT_TRUE(help.output.starts_with("Ravikon for DOS/V version1.00\r\n"));
    const std::size_t usage_end = help.output.find(USAGE_END);
    ASSERT_NE(usage_end, std::string::npos);
    const std::string linux_help = help.output.substr(usage_end + std::strlen(USAGE_END));
    for (const char* topic : {"Keys:", "Ctrl+C", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "TERM", "COLORTERM",
                              "XDG_DATA_DIRS", "xfonts-shinonome", "xfonts-efont-unicode", "unifont", "ravik(1)"}) {
        EXPECT_NE(linux_help.find(topic), std::string::npos) << topic;
    }

    const Outcome version = ravik_test::run(ravik_command({"--version"}, InputBytes{}, 10s));
    ASSERT_TRUE(version.exited);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.errors, "");
    EXPECT_TRUE(std::regex_match(version.output, std::regex("ravik [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.output;

    // As a text, or beside another argument, they are the sign's to show.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-h"}, {"--help", "/w0"}, {"--version", "--help"}, {"--HELP"}}) {
        const Outcome shown = ravik_test::run(ravik_command(args, InputBytes{"x"}, 20s));
        ASSERT_TRUE(shown.exited) << args[0];
        EXPECT_EQ(shown.status, 0) << args[0];
        EXPECT_EQ(shown.output, "") << args[0];
        EXPECT_EQ(shown.errors, "") << args[0];
    }
}

// The help is for people: in their locale's charset, UTF-8 in the C locale,
// through a pipe as on a terminal.  The usage text alone (above) keeps the
// program's CP932 bytes.
TEST(Usage, HelpReachesAPipeInTheLocalesCharset)
{
    for (const char* lang : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(lang);
        ravik_test::Command help = ravik_command({"--help"}, InputBytes{}, 10s);
        help.set = {{"LANG", lang}};
        const Outcome o = ravik_test::run(help);
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.status, 0);
        EXPECT_NE(o.output.find("\r\n使用法：ravik <文字列> [option]\r\n《オプション》\r\n"), std::string::npos)
            << o.output;
        EXPECT_NE(o.output.find("See ravik(1)."), std::string::npos);
    }
}

// What the start-up writes on standard output, written or reported: status
// 1 and the reason, never a silent 0 with nothing arrived.
TEST(Usage, AFailedWriteOfUsageHelpOrVersionEndsWithStatusOneAndTheReason)
{
    const std::vector<std::string> to_full_disk = {"sh", "-c", "exec \"$0\" \"$@\" > /dev/full"};
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(args.empty() ? "usage" : args[0]);
        const Outcome o = ravik_test::run(ravik_command(args, InputBytes{}, 10s, to_full_disk));
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.errors, "ravik: cannot write standard output: No space left on device\n");
    }
}

TEST(Usage, AReaderThatWentAwayFailsTheWriteWithoutAWord)
{
    // Standard output a pipe whose reading end is closed before ravik runs,
    // as it is once `ravik --help | head -1` has read its line.
    const std::vector<std::string> to_closed_pipe = {
        "python3", "-c",
        "import os, sys; r, w = os.pipe(); os.close(r); os.dup2(w, 1); os.execvp(sys.argv[1], sys.argv[1:])"};
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(args.empty() ? "usage" : args[0]);
        const Outcome o = ravik_test::run(ravik_command(args, InputBytes{}, 10s, to_closed_pipe));
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.errors, "");
    }
}

}  // namespace
