// Child processes for the tests: a program with its arguments, changes to
// its environment and a standard input, run under a time limit, with its
// standard output and error captured and its end told as an exit status or
// a signal.  A child still running at its time limit is killed and fails
// the test: a hang costs one test its limit, not the whole run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ravik_test {

// What the child's standard input is: a file (/dev/null unless named) ...
struct InputFile {
    std::filesystem::path path = "/dev/null";
};
// ... a pipe that gives these bytes and then the end of the file ...
struct InputBytes {
    std::string bytes;
};
// ... a pipe that stays open with nothing in it until the child ends ...
struct OpenPipe {};
// ... or a pseudo-terminal of its own, which is then its controlling
// terminal and its standard output and error as well.
struct Terminal {};
using Input = std::variant<InputFile, InputBytes, OpenPipe, Terminal>;

struct Command {
    // The program (looked for in PATH unless the word has a slash), then
    // its arguments.
    std::vector<std::string> words;
    // The test's own environment, with these variables set ...
    std::vector<std::pair<std::string, std::string>> set;
    // ... and these taken out.
    std::vector<std::string> unset;
    Input input;
    // Standard error to /dev/null: for a server that says more, over a long
    // life, than a pipe holds while nobody reads it.
    bool discard_errors = false;
    std::chrono::milliseconds time_limit = std::chrono::seconds(30);
};

struct Outcome {
    bool exited = false;  // by exit, not by a signal
    int status = -1;      // the exit status, when it exited
    int signal = 0;       // the signal that ended it, or 0
    std::string output;   // standard output, or all it wrote on its terminal
    std::string errors;   // standard error
};

// A child that runs while the test goes on.  Gone with this object: killed
// if it still runs.
class Child {
public:
    explicit Child(const Command& command);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // How it ended, once it has, within patience; nothing while it still
    // runs.
    std::optional<Outcome> wait(std::chrono::milliseconds patience);
    // How it ended, as wait() tells, but with nothing of its output read
    // before it has: a child that writes to a terminal nobody reads stays
    // blocked, as on a terminal that has stopped.
    std::optional<Outcome> wait_unread(std::chrono::milliseconds patience);
    // Reads its output until text is in it, within patience; false when it
    // ended or patience ran out first.
    bool read_until(const std::string& text, std::chrono::milliseconds patience);
    // What it wrote on its standard output up to now.
    const std::string& output() const { return outcome_.output; }
    void send(int signal) const;
    // Its process ID, for a look at it in /proc.
    pid_t pid() const { return pid_; }

private:
    // Reads what is there; true once the child has ended.
    bool collect(std::chrono::milliseconds patience);
    void reap();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    bool ended_ = false;
    Outcome outcome_;
};

// Runs command to its end; past its time limit the child is killed and the
// test fails.
Outcome run(const Command& command);

// The program is on PATH, executable.
bool installed(const std::string& program);

}  // namespace ravik_test
