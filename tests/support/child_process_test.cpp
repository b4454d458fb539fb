// The tests' child processes: words, environment, standard input, output
// and errors as the child sees them, its end, and the time limit.
#include "tests/support/child_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::Child;
using ravik_test::Command;
using ravik_test::Outcome;

TEST(ChildProcess, RunsAsCommanded)
{
    const ravik_test::TempFolder folder("child");
    ravik_test::write_file(folder / "input", "from a file");
    ASSERT_EQ(::setenv("RAVIK_TEST_TAKEN_OUT", "still here", 1), 0);
    struct Case {
        const char* what;
        Command command;
        Outcome expected;
    } cases[] = {
        {"words as they are",
         {.words = {"sh", "-c", "printf '[%s]' \"$@\"", "sh", "a b", "", "*"}},
         {.exited = true, .status = 0, .output = "[a b][][*]"}},
        {"output and errors apart",
         {.words = {"sh", "-c", "echo out; echo err >&2; exit 3"}},
         {.exited = true, .status = 3, .output = "out\n", .errors = "err\n"}},
        {"ended by a signal", {.words = {"sh", "-c", "kill -TERM $$"}}, {.signal = SIGTERM}},
        {"environment changed",
         {.words = {"sh", "-c", "echo \"$RAVIK_TEST_SET ${RAVIK_TEST_TAKEN_OUT-gone}\""},
          .set = {{"RAVIK_TEST_SET", "set"}},
          .unset = {"RAVIK_TEST_TAKEN_OUT"}},
         {.exited = true, .status = 0, .output = "set gone\n"}},
        {"no input by default", {.words = {"cat"}}, {.exited = true, .status = 0}},
        {"input bytes",
         {.words = {"cat"}, .input = ravik_test::InputBytes{"x\ny"}},
         {.exited = true, .status = 0, .output = "x\ny"}},
        {"input file",
         {.words = {"cat"}, .input = ravik_test::InputFile{folder / "input"}},
         {.exited = true, .status = 0, .output = "from a file"}},
        {"errors discarded",
         {.words = {"sh", "-c", "echo err >&2"}, .discard_errors = true},
         {.exited = true, .status = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = ravik_test::run(c.command);
        EXPECT_EQ(o.exited, c.expected.exited);
        EXPECT_EQ(o.status, c.expected.status);
        EXPECT_EQ(o.signal, c.expected.signal);
        EXPECT_EQ(o.output, c.expected.output);
        EXPECT_EQ(o.errors, c.expected.errors);
    }
    ::unsetenv("RAVIK_TEST_TAKEN_OUT");
}

// A shell keeps a signal ignored that it was started with.
TEST(ChildProcess, StartsWithEverySignalAtItsDefault)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGINT, &ignore, &before), 0);
    const Outcome o = ravik_test::run({.words = {"sh", "-c", "kill -INT $$; exit 0"}});
    ::sigaction(SIGINT, &before, nullptr);
    EXPECT_EQ(o.signal, SIGINT);
}

TEST(ChildProcess, OnATerminalOfItsOwn)
{
    Child child({.words = {"sh", "-c",
                           "test -t 0 && test -t 1 && test -t 2 && exec 3</dev/tty && echo ready; "
                           "exec sleep 60"},
                 .input = ravik_test::Terminal{}});
    ASSERT_TRUE(child.read_until("ready", 10s)) << child.output();
    child.send(SIGINT);
    const std::optional<Outcome> end = child.wait(10s);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->signal, SIGINT);
    EXPECT_EQ(end->output, "ready\r\n");
}

// More than a terminal holds: unread, the child waits to write the rest.
TEST(ChildProcess, ATerminalLeftUnreadKeepsItsWriterWaiting)
{
    Child child({.words = {"head", "-c", "1000000", "/dev/zero"}, .input = ravik_test::Terminal{}});
    EXPECT_FALSE(child.wait_unread(500ms).has_value());
    const std::optional<Outcome> end = child.wait(10s);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    EXPECT_EQ(end->output.size(), 1000000U);
}

TEST(ChildProcess, AnOpenPipeGivesNoEndOfFile)
{
    Child child({.words = {"cat"}, .input = ravik_test::OpenPipe{}});
    EXPECT_FALSE(child.wait(200ms).has_value());
}

TEST(ChildProcess, PastItsTimeLimitItIsKilledAndTheTestFails)
{
    Outcome o;
    EXPECT_NONFATAL_FAILURE(o = ravik_test::run({.words = {"sleep", "60"}, .time_limit = 100ms}),
                            "sleep 60 still ran after 100 ms");
    EXPECT_EQ(o.signal, SIGKILL);
    EXPECT_NONFATAL_FAILURE(o = ravik_test::run({.words = {"ravik-test-no-such-program"}}),
                            "cannot start ravik-test-no-such-program");
    EXPECT_FALSE(o.exited);
}

}  // namespace
