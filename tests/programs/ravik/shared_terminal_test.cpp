// Two of the built programs on one terminal, both reading its keys, as in
// ravik TEXT | ravik TEXT: the one on the left draws nothing, the one on
// the right draws.  Whichever starts first and whichever ends first, each
// still ends at a key, and the terminal's modes end as they were before the
// first started.  Skipped when tmux is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <string>

#include "tests/programs/ravik/sign_on_pane.h"
#include "tests/support/process_state.h"
#include "tests/support/tmux_pane.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::back_at_the_shell;
using ravik_test::eventually;
using ravik_test::pid_in;
using ravik_test::read_file;
using ravik_test::showing_the_sign;
using ravik_test::TmuxPane;

class SharedTerminal : public ravik_test::BuiltProgramTest {
protected:
    SharedTerminal() : BuiltProgramTest({"tmux"}) {}

    // One side of the pipeline: name.pid holds its process, name.status its
    // exit status once it has ended.
    std::string side(const std::string& name, const char* text) const
    {
        return "{ sh -c 'echo $$ > " + name + ".pid; exec \"$@\"' sh env LANG=C.UTF-8 LC_ALL=C.UTF-8 " +
               "COLORTERM=truecolor " + ravik_test::quoted(binary_) + " " + text + " /w20000; echo $? > " + name +
               ".status; }";
    }
};

// The pipeline's two programs, keys on the left and draws on the right;
// `changed` waits until another program has changed the terminal's modes,
// so that one side starts only once the other has taken the terminal.
std::string around(const std::string& left, const std::string& right)
{
    return "stty -a > before\n"
           "g=$(stty -g)\n"
           "changed() { until [ \"$(stty -g < /dev/tty)\" != \"$g\" ]; do sleep 0.02; done; }\n" +
           left + " | " + right + "\nstty -a > after\n";
}

bool ready(pid_t pid) { return pid > 0 && ravik_test::waiting_in(pid) == SYS_ppoll; }

TEST_F(SharedTerminal, EachEndsAtAKeyAndTheModesEndAsTheyWere)
{
    struct Case {
        const char* what;
        bool keys_first;  // else draws starts first
        bool first_ends_first;
    };
    const Case cases[] = {
        {"keys first, ends first", true, true},
        {"keys first, ends last", true, false},
        {"draws first, ends first", false, true},
        {"draws first, ends last", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string keys = side("keys", "電光掲示板");
        const std::string draws = side("draws", "掲示板");
        const TmuxPane pane("sh ./run.sh; exec sleep 60",
                            {{"run.sh", c.keys_first ? around(keys, "{ changed; " + draws + "; }")
                                                     : around("{ changed; " + keys + "; }", draws)}});
        ASSERT_TRUE(eventually([&] {
            return showing_the_sign(pane) && ready(pid_in(pane.file("keys.pid"))) &&
                   ready(pid_in(pane.file("draws.pid")));
        })) << pane.capture();

        // The one ended first goes by a signal: a key could reach either.
        const std::string first = c.keys_first == c.first_ends_first ? "keys" : "draws";
        const std::string last = first == "keys" ? "draws" : "keys";
        ::kill(pid_in(pane.file(first + ".pid")), SIGTERM);
        ASSERT_TRUE(eventually([&] { return pane.written(first + ".status"); })) << pane.capture();
        EXPECT_EQ(read_file(pane.file(first + ".status")), "143\n");

        pane.press("x");
        ASSERT_TRUE(eventually([&] { return pane.written("after"); })) << pane.capture();
        EXPECT_EQ(read_file(pane.file(last + ".status")), "0\n");
        EXPECT_EQ(read_file(pane.file("after")), read_file(pane.file("before")));
        EXPECT_TRUE(back_at_the_shell(pane));
    }
}

// As typed: both start at once, and two keys end them, one each.
TEST_F(SharedTerminal, TwoKeysEndAPipelineOfTwo)
{
    const TmuxPane pane("sh ./run.sh; exec sleep 60",
                        {{"run.sh", around(side("keys", "電光掲示板"), side("draws", "掲示板"))}});
    ASSERT_TRUE(eventually([&] {
        return showing_the_sign(pane) && ready(pid_in(pane.file("keys.pid"))) && ready(pid_in(pane.file("draws.pid")));
    })) << pane.capture();
    pane.press("x");
    ASSERT_TRUE(eventually([&] { return pane.written("keys.status") || pane.written("draws.status"); }));
    pane.press("y");
    ASSERT_TRUE(eventually([&] { return pane.written("after"); })) << pane.capture();
    EXPECT_EQ(read_file(pane.file("keys.status")), "0\n");
    EXPECT_EQ(read_file(pane.file("draws.status")), "0\n");
    EXPECT_EQ(read_file(pane.file("after")), read_file(pane.file("before")));
    EXPECT_TRUE(back_at_the_shell(pane));
}

}  // namespace
