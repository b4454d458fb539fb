// The built program without a terminal or a desktop: nothing drawn, and its
// keys from standard input.
#include <gtest/gtest.h>

#include <optional>

#include "tests/programs/ravik/ravik_command.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::Outcome;
using ravik_test::ravik_command;

TEST(Headless, ARunEndsOnAKeyFromStandardInput)
{
    const Outcome o = ravik_test::run(ravik_command({"テスト", "/w0"}, ravik_test::InputBytes{"x"}, 20s));
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.status, 0);
    // Nothing drawn, nothing said.
    EXPECT_EQ(o.output, "");
    EXPECT_EQ(o.errors, "");
}

// Nothing to draw on and nothing more to read: the end of the input ends
// the run as a key would.
TEST(Headless, TheEndOfStandardInputEndsARun)
{
    for (const ravik_test::Input& input :
         {ravik_test::Input{ravik_test::InputFile{}}, ravik_test::Input{ravik_test::InputBytes{""}}}) {
        const Outcome o = ravik_test::run(ravik_command({"テスト", "/w0"}, input, 20s));
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.output, "");
        EXPECT_EQ(o.errors, "");
    }
}

TEST(Headless, AnOpenPipeWithNothingInItIsNoKey)
{
    // The pipe stays open and empty: the program keeps scrolling.
    ravik_test::Child sign(ravik_command({"テスト", "/w0"}, ravik_test::OpenPipe{}, 20s));
    EXPECT_FALSE(sign.wait(500ms).has_value());
}

}  // namespace
