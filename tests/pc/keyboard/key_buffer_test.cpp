// Keys as they enter the PC, from whichever presenter: the codes in order, and
// the presses of Ctrl+C that end a program at the second.
#include "pc/keyboard/key_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Typed {
    enum { PRESS, REPEAT } how;
    std::string codes;
};

struct Case {
    const char* name;
    std::vector<Typed> typed;
    int ctrl_c_presses;
};

const Case CASES[] = {
    {"Ctrl+C once", {{Typed::PRESS, "\x03"}}, 1},
    {"Ctrl+C twice", {{Typed::PRESS, "\x03"}, {Typed::PRESS, "\x03"}}, 2},
    {"Ctrl+C held down", {{Typed::PRESS, "\x03"}, {Typed::REPEAT, "\x03"}, {Typed::REPEAT, "\x03"}}, 1},
    {"among other keys", {{Typed::PRESS, "a\x03\0\x48"s}, {Typed::PRESS, "\0\x3B\x03x"s}}, 2},
    // 00h 03h: the scan code of Ctrl+@, however it is handed over.
    {"Ctrl+@", {{Typed::PRESS, "\0\x03"s}, {Typed::PRESS, "\0"s}, {Typed::PRESS, "\x03"}}, 0},
    {"after a key held down", {{Typed::REPEAT, "\0\x48"s}, {Typed::PRESS, "\x03"}}, 1},
};

TEST(KeyBuffer, QueuesEveryCodeAndCountsCtrlCPresses)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        pc::KeyBuffer keys;
        std::string all;
        for (const Typed& t : c.typed) {
            t.how == Typed::PRESS ? keys.press(t.codes) : keys.repeat(t.codes);
            all += t.codes;
        }
        EXPECT_EQ(keys.ctrl_c_presses(), c.ctrl_c_presses);
        EXPECT_EQ(keys.second_ctrl_c(), c.ctrl_c_presses >= 2);
        std::string read;
        while (const auto code = keys.next()) {
            read.push_back(static_cast<char>(*code));
        }
        EXPECT_EQ(read, all);
        EXPECT_TRUE(keys.empty());
    }
}

}  // namespace
