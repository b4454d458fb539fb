// The start-up's splitting of the DOS command tail, compiled for the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos/command_tail.h"

namespace {

std::vector<std::string> split(std::string tail)
{
    char text[COMMAND_TAIL_BYTES + 1] = {};
    tail.copy(text, tail.size());
    char* arguments[MAX_ARGUMENTS] = {};
    uint8_t count = split_command_tail(text, static_cast<uint8_t>(tail.size()), arguments);
    return std::vector<std::string>(arguments, arguments + count);
}

using Words = std::vector<std::string>;

struct TailCase {
    std::string tail;
    Words arguments;
};

const TailCase TAIL_CASES[] = {
    {"", {}},
    {"   \t ", {}},
    {" one  two\tthree ", {"one", "two", "three"}},
    {"x", {"x"}},
    {R"( "two words" /w0)", {"two words", "/w0"}},
    {R"( "" "")", {"", ""}},
    {R"( a"b c"d)", {"ab cd"}},
    {R"( "open to the end)", {"open to the end"}},
    {R"( """")", {""}},
    {" tab\"\t\"inside", {"tab\tinside"}},
    // 表 is 95h 5Ch: its trail byte is a backslash, and stays one.
    {" \x95\x5C\\ C:\\DOS\\", {"\x95\x5C\\", "C:\\DOS\\"}},
};

TEST(CommandTail, SplitsAtSpacesAndTabsOutsideDoubleQuotes)
{
    for (const TailCase& c : TAIL_CASES) {
        EXPECT_EQ(split(c.tail), c.arguments) << "tail [" << c.tail << "]";
    }
}

TEST(CommandTail, AFullTailOfOneByteArgumentsFitsTheVector)
{
    std::string tail;
    Words expected;
    while (tail.size() + 2 <= COMMAND_TAIL_BYTES) {
        tail += " ";
        tail += static_cast<char>('a' + expected.size() % 26);
        expected.push_back(tail.substr(tail.size() - 1));
    }
    tail += "z";  // no separator before it: the 127th byte joins the last
    expected.back() += "z";
    ASSERT_EQ(tail.size(), COMMAND_TAIL_BYTES);
    EXPECT_EQ(split(tail), expected);

    std::string packed = "a";
    for (int i = 1; i < MAX_ARGUMENTS; ++i) {
        packed += " a";
    }
    ASSERT_LE(packed.size(), COMMAND_TAIL_BYTES);
    EXPECT_EQ(split(packed).size(), static_cast<std::size_t>(MAX_ARGUMENTS));
}

}  // namespace
