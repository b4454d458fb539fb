// The built program and the signals a terminal's user and the shell send:
// whatever ends, stops or continues it, the terminal's modes (stty -a) and
// its screen (alternate screen, cursor) are as they were before, and a job
// in the background draws nothing.  Skipped when tmux or bash is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/programs/ravik/sign_on_pane.h"
#include "tests/support/process_state.h"
#include "tests/support/tmux_pane.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::back_at_the_shell;
using ravik_test::eventually;
using ravik_test::read_file;
using ravik_test::showing_the_sign;
using ravik_test::shows_leds;
using ravik_test::sign_script;
using ravik_test::state_of;
using ravik_test::TmuxPane;
namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

class TerminalSignals : public ravik_test::BuiltProgramTest {
protected:
    TerminalSignals() : BuiltProgramTest({"tmux", "bash"}) {}
};

// Nothing changes on the pane while the program takes ten steps or more
// (at least a wait each): it could have drawn, and did not.
bool stays_still(const TmuxPane& pane, pid_t program)
{
    constexpr long long STEPS = 10;
    const std::string first = pane.capture();
    const long long waits = ravik_test::waits_of(program);
    return eventually([&] { return ravik_test::waits_of(program) >= waits + STEPS; }) && pane.capture() == first;
}

// The first process the pane's shell started: the program, once it runs.
pid_t child_of_the_shell(const TmuxPane& pane)
{
    return ravik_test::first_child_of(std::atoi(pane.format("pane_pid").c_str()));
}

// Every signal whose default action ends the process and that can be caught.
// SIGPIPE is not among them: the program ignores it, so that a closed pipe
// fails a write as on DOS.
TEST_F(TerminalSignals, EveryFatalSignalRestoresTheTerminal)
{
    std::vector<int> signals{SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,       SIGFPE,
                             SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,      SIGXFSZ,
                             SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS,  SIGRTMIN,  SIGRTMIN + 1, SIGRTMAX};
    std::string list;
    for (int signal_number : signals) {
        list += " " + std::to_string(signal_number);
    }
    // The program runs in the foreground, as typed; a helper in the
    // background sends the signal once the program has set its modes.  (A
    // background command of a shell without job control would have SIGINT
    // and SIGQUIT ignored, and keep them so.)
    // AddressSanitizer, where it is built in, would take a SIGSEGV, SIGBUS
    // or SIGFPE sent from outside for a fault of its own and exit 1.
    const std::string script =
        "ulimit -c 0\n"
        "export ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:handle_segv=0:handle_sigbus=0:handle_sigfpe=0\"\n"
        "stty -a > before\n"
        "for s in" +
        list +
        "; do\n"
        "  rm -f pid\n"
        "  ( i=0\n"
        "    while { [ ! -s pid ] || [ \"$(stty -a)\" = \"$(cat before)\" ]; } && [ $i -lt 200 ]; do\n"
        "      sleep 0.02; i=$((i+1))\n"
        "    done\n"
        "    kill -$s $(cat pid) ) &\n"
        "  sh ./sign.sh\n"
        "  status=$?\n"
        "  wait\n"
        "  if stty -a | cmp -s - before; then same=same; else same=changed; fi\n"
        "  echo \"$s $status $same $(tmux display-message -p '#{alternate_on}#{cursor_flag}')\" >> results\n"
        "done\n"
        "echo done > finished\n";
    TmuxPane pane("sh ./run.sh; exec sleep 60", {{"run.sh", script}, {"sign.sh", sign_script(binary_)}});
    ASSERT_TRUE(eventually([&] { return pane.has("finished"); }, 45s)) << pane.tmux("capture-pane -p");

    std::string expected;
    for (int signal_number : signals) {
        // The shell's status of a command that a signal ended; the terminal
        // as before; the normal screen with the cursor shown.
        expected += std::to_string(signal_number) + " " + std::to_string(128 + signal_number) + " same 01\n";
    }
    EXPECT_EQ(read_file(pane.file("results")), expected);
}

// An interactive shell with job control, as a user meets it.
class JobControl : public TerminalSignals {
protected:
    void SetUp() override
    {
        TerminalSignals::SetUp();
        if (IsSkipped()) {
            return;
        }
        pane_ = std::make_unique<TmuxPane>("exec bash --noprofile --rcfile ./bashrc -i",
                                           Files{{"bashrc", "PS1='$ '\n"}, {"sign.sh", sign_script(binary_)}});
        ASSERT_TRUE(eventually([&] { return pane_->tmux("capture-pane -p").find("$") != std::string::npos; }));
        pane_->type_line("stty -a > before; sh ./sign.sh");
        ASSERT_TRUE(eventually([&] { return showing_the_sign(*pane_); })) << pane_->capture();
    }

    // Brings the job back, ends it with a key, and compares the terminal.
    void end_in_the_foreground()
    {
        pane_->type_line("stty -a > stopped; fg");
        ASSERT_TRUE(eventually([&] { return showing_the_sign(*pane_); })) << pane_->tmux("capture-pane -p");
        pane_->press("x");
        ASSERT_TRUE(eventually([&] { return back_at_the_shell(*pane_); }));
        pane_->type_line("echo $? > status; stty -a > after");
        ASSERT_TRUE(eventually([&] { return pane_->written("after"); }));
        EXPECT_EQ(read_file(pane_->file("status")), "0\n");
        EXPECT_EQ(read_file(pane_->file("stopped")), read_file(pane_->file("before")));
        EXPECT_EQ(read_file(pane_->file("after")), read_file(pane_->file("before")));
        EXPECT_TRUE(back_at_the_shell(*pane_));
    }

    std::unique_ptr<TmuxPane> pane_;
};

TEST_F(JobControl, CtrlZThenFg)
{
    pane_->press("C-z");
    ASSERT_TRUE(eventually([&] { return back_at_the_shell(*pane_); })) << pane_->tmux("capture-pane -p");
    end_in_the_foreground();
}

// The terminal tells of a resize only the job in front: one made while the
// program was stopped is found when it is continued.  At 170 x 30 every LED
// is a dot, 16 rows of 80.
TEST_F(JobControl, AResizeWhileStoppedIsDrawnAtFg)
{
    pane_->press("C-z");
    ASSERT_TRUE(eventually([&] { return back_at_the_shell(*pane_); }));
    pane_->tmux("resize-window -x 170 -y 30");
    pane_->type_line("fg");
    const auto rows_of_dots = [&] {
        std::istringstream lines(pane_->tmux("capture-pane -p"));
        int rows = 0;
        for (std::string line; std::getline(lines, line);) {
            std::size_t dots = 0;
            for (std::size_t at = line.find("\u25CF"); at != std::string::npos; at = line.find("\u25CF", at + 1)) {
                ++dots;
            }
            rows += dots == 80 ? 1 : 0;
        }
        return rows;
    };
    EXPECT_TRUE(eventually([&] { return rows_of_dots() == 16; })) << pane_->tmux("capture-pane -p");
    pane_->press("x");
    EXPECT_TRUE(eventually([&] { return back_at_the_shell(*pane_); }));
}

TEST_F(JobControl, CtrlZThenBgDrawsNothingUntilFg)
{
    pane_->press("C-z");
    ASSERT_TRUE(eventually([&] { return back_at_the_shell(*pane_); }));
    pane_->type_line("bg; jobs -p > job");
    ASSERT_TRUE(eventually([&] { return pane_->written("job"); }));
    const pid_t job = std::atoi(read_file(pane_->file("job")).c_str());
    EXPECT_TRUE(stays_still(*pane_, job)) << pane_->tmux("capture-pane -p");
    EXPECT_TRUE(back_at_the_shell(*pane_));
    EXPECT_FALSE(shows_leds(*pane_));
    // Running on, not stopped by reading the keys typed at the shell.
    pane_->type_line("true");
    EXPECT_TRUE(stays_still(*pane_, job));
    EXPECT_NE(state_of(job), 'T');
    end_in_the_foreground();
}

// SIGSTOP cannot be caught: the shell takes the terminal back as the
// program left it.  After SIGCONT the program runs in the background and
// must not draw over the shell.
TEST_F(JobControl, StopAndContinueFromOutside)
{
    const pid_t sign = child_of_the_shell(*pane_);
    ASSERT_GT(sign, 0);
    ::kill(sign, SIGSTOP);
    ASSERT_TRUE(eventually([&] { return pane_->tmux("capture-pane -p").find("Stopped") != std::string::npos; }));
    ::kill(sign, SIGCONT);
    EXPECT_TRUE(eventually([&] { return state_of(sign) != 'T'; }));
    EXPECT_TRUE(stays_still(*pane_, sign)) << pane_->tmux("capture-pane -p");
    end_in_the_foreground();
}

// A program started with standard input or error closed: the descriptors
// must not go to the program's own signal pipe, whose bytes would then be
// read as keys, or to a font file.
TEST_F(TerminalSignals, ClosedStandardDescriptorsAreNotReused)
{
    TmuxPane pane("sh ./sign.sh; exec sleep 60", {{"sign.sh", sign_script(binary_, "0<&- 2>&-")}});
    ASSERT_TRUE(eventually([&] { return showing_the_sign(pane); })) << pane.capture();
    const std::string pid = read_file(pane.file("pid"));
    const std::string fds = "/proc/" + pid.substr(0, pid.size() - 1) + "/fd/";
    EXPECT_EQ(fs::read_symlink(fds + "0"), "/dev/null");
    EXPECT_EQ(fs::read_symlink(fds + "2"), "/dev/null");
}

}  // namespace
