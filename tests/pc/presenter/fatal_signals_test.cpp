// The signals that end the process while a presenter holds a screen, in a child
// process each: what gives the screen back runs first, and the process then
// ends by the signal, as the shell expects of it.
#include "pc/presenter/fatal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Where the child tells what ran: the signal's number as one byte.
int mark_fd = -1;

void mark(int signal_number)
{
    const char byte = static_cast<char>(signal_number);
    [[maybe_unused]] const ssize_t n = ::write(mark_fd, &byte, 1);
}

struct Ending {
    bool by_signal = false;
    int number = 0;  // the signal, or the exit status
    std::string marks;
};

// Runs body in a child, which exits with status 0 should body return.
Ending in_child(const std::function<void()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        mark_fd = fds[1];
        // SIGQUIT's default action would write a core file.
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        body();
        ::_exit(0);
    }
    ::close(fds[1]);
    Ending ending;
    char byte = 0;
    while (::read(fds[0], &byte, 1) == 1) {
        ending.marks.push_back(byte);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ending.by_signal = WIFSIGNALED(status);
    ending.number = ending.by_signal ? WTERMSIG(status) : WEXITSTATUS(status);
    return ending;
}

std::string marks(std::initializer_list<int> signals)
{
    std::string m;
    for (int s : signals) {
        m.push_back(static_cast<char>(s));
    }
    return m;
}

TEST(FatalSignals, TheScreenIsGivenBackAndTheProcessEndsByTheSignal)
{
    for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGPIPE, SIGRTMIN + 1, SIGRTMAX}) {
        SCOPED_TRACE(strsignal(signal_number));
        const Ending ending = in_child([signal_number] {
            pc::FatalSignals signals(pc::fatal_signals(), mark);
            ::raise(signal_number);
        });
        EXPECT_TRUE(ending.by_signal);
        EXPECT_EQ(ending.number, signal_number);
        EXPECT_EQ(ending.marks, marks({signal_number}));
    }
}

// A handler that only notes the signal: the process goes on until the one
// that looks at the note has given the screen back and ends it.
TEST(FatalSignals, ANotedSignalEndsTheProcessWhenItsReaderSays)
{
    const Ending ending = in_child([] {
        const int quit_signals[] = {SIGINT, SIGTERM, SIGHUP};
        pc::FatalSignals signals(quit_signals);
        ::raise(SIGTERM);
        mark(signals.arrived());
        signals.die_of(signals.arrived());
    });
    EXPECT_TRUE(ending.by_signal);
    EXPECT_EQ(ending.number, SIGTERM);
    EXPECT_EQ(ending.marks, marks({SIGTERM}));
}

// What the process had before stays: an ignored signal (nohup's SIGHUP)
// goes on being ignored, and a handler of its own is back once the
// signals are let go.
TEST(FatalSignals, DispositionsFromBeforeAreKept)
{
    const Ending ignored = in_child([] {
        ::signal(SIGHUP, SIG_IGN);
        pc::FatalSignals signals(pc::fatal_signals(), mark);
        ::raise(SIGHUP);
    });
    EXPECT_FALSE(ignored.by_signal);
    EXPECT_EQ(ignored.number, 0);
    EXPECT_EQ(ignored.marks, "");

    constexpr int OWN_HANDLER_STATUS = 7;
    const Ending own = in_child([] {
        ::signal(SIGUSR1, [](int) { ::_exit(OWN_HANDLER_STATUS); });
        {
            pc::FatalSignals signals(pc::fatal_signals(), mark);
        }
        ::raise(SIGUSR1);
    });
    EXPECT_FALSE(own.by_signal);
    EXPECT_EQ(own.number, OWN_HANDLER_STATUS);
    EXPECT_EQ(own.marks, "");
}

}  // namespace
