#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace ravik_test {

namespace {

using Clock = std::chrono::steady_clock;

// Descriptors of ours stay out of the child, and above 0-2, which the test
// process may have closed: a pipe given descriptor 0 would otherwise be
// duplicated onto itself and keep its close-on-exec flag.
int kept_here(int fd)
{
    if (fd < 0) {
        return fd;
    }
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return high;
}

void close_fd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Appends what fd has now; closes it at its end (EIO is a terminal's end
// once the child's side is closed).
void read_into(int& fd, std::string& into)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0 || errno != EAGAIN) {
                close_fd(fd);
            }
            return;
        }
    }
}

std::vector<std::string> environment(const Command& command)
{
    const auto changed = [&command](const std::string& name) {
        return std::find(command.unset.begin(), command.unset.end(), name) != command.unset.end() ||
               std::any_of(command.set.begin(), command.set.end(), [&name](const auto& s) { return s.first == name; });
    };
    std::vector<std::string> words;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string word = *entry;
        if (!changed(word.substr(0, word.find('=')))) {
            words.push_back(word);
        }
    }
    for (const auto& [name, value] : command.set) {
        words.push_back(name + "=" + value);
    }
    return words;
}

std::vector<char*> pointers(std::vector<std::string>& words)
{
    std::vector<char*> list;
    for (std::string& word : words) {
        list.push_back(word.data());
    }
    list.push_back(nullptr);
    return list;
}

std::string described(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

int milliseconds_until(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// The child's standard streams as its file actions make them, with our
// ends of its pipes or terminal.
class Plumbing {
public:
    Plumbing() { posix_spawn_file_actions_init(&actions_); }
    ~Plumbing()
    {
        posix_spawn_file_actions_destroy(&actions_);
        for (int fd : theirs_) {
            ::close(fd);
        }
    }
    Plumbing(const Plumbing&) = delete;
    Plumbing& operator=(const Plumbing&) = delete;

    void open(int child_fd, const std::filesystem::path& file, int flags)
    {
        posix_spawn_file_actions_addopen(&actions_, child_fd, file.c_str(), flags, 0);
    }
    // A pipe with the child's child_fd at its one end; ours, at the other,
    // reads without blocking.
    int pipe(int child_fd, bool child_writes)
    {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return -1;
        }
        const int theirs = kept_here(ends[child_writes ? 1 : 0]);
        const int ours = kept_here(ends[child_writes ? 0 : 1]);
        posix_spawn_file_actions_adddup2(&actions_, theirs, child_fd);
        theirs_.push_back(theirs);
        if (child_writes) {
            ::fcntl(ours, F_SETFL, ::fcntl(ours, F_GETFL) | O_NONBLOCK);
        }
        return ours;
    }
    // A pseudo-terminal as the child's standard input, output and error;
    // ours is its controller, which reads without blocking.
    int terminal()
    {
        int controller = -1;
        int terminal = -1;
        if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) {
            return -1;
        }
        const std::string name = ::ttyname(terminal);
        theirs_.push_back(kept_here(terminal));
        // In the new session the child starts, the first terminal it opens
        // becomes its controlling terminal.
        new_session_ = true;
        open(STDIN_FILENO, name, O_RDWR);
        posix_spawn_file_actions_adddup2(&actions_, STDIN_FILENO, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, STDIN_FILENO, STDERR_FILENO);
        const int ours = kept_here(controller);
        ::fcntl(ours, F_SETFL, ::fcntl(ours, F_GETFL) | O_NONBLOCK);
        return ours;
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    bool new_session() const { return new_session_; }

private:
    posix_spawn_file_actions_t actions_;
    std::vector<int> theirs_;
    bool new_session_ = false;
};

// Every signal as a new program gets it, whatever the test process set.
class Attributes {
public:
    explicit Attributes(bool new_session)
    {
        posix_spawnattr_init(&attributes_);
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setflags(&attributes_, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                                                  (new_session ? POSIX_SPAWN_SETSID : 0)));
    }
    ~Attributes() { posix_spawnattr_destroy(&attributes_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

}  // namespace

Child::Child(const Command& command)
{
    const std::string name = described(command.words);
    Plumbing plumbing;
    if (std::holds_alternative<Terminal>(command.input)) {
        output_ = plumbing.terminal();
    } else {
        if (const auto* file = std::get_if<InputFile>(&command.input)) {
            plumbing.open(STDIN_FILENO, file->path, O_RDONLY);
        } else {
            input_ = plumbing.pipe(STDIN_FILENO, false);
        }
        if (const auto* given = std::get_if<InputBytes>(&command.input); given != nullptr && input_ >= 0) {
            // Written before the child runs, into the pipe's buffer (the
            // tests give a key or two): a child that ends at once cannot
            // end the test with SIGPIPE.
            if (::write(input_, given->bytes.data(), given->bytes.size()) !=
                static_cast<ssize_t>(given->bytes.size())) {
                ADD_FAILURE() << "cannot give " << name << " its standard input";
            }
        }
        output_ = plumbing.pipe(STDOUT_FILENO, true);
        if (command.discard_errors) {
            plumbing.open(STDERR_FILENO, "/dev/null", O_WRONLY);
        } else {
            errors_ = plumbing.pipe(STDERR_FILENO, true);
        }
    }
    const Attributes attributes(plumbing.new_session());

    std::vector<std::string> words = command.words;
    std::vector<std::string> environment_words = environment(command);
    const std::vector<char*> argv = pointers(words);
    const std::vector<char*> envp = pointers(environment_words);
    const int error = words.empty() ? EINVAL
                                    : ::posix_spawnp(&pid_, words[0].c_str(), plumbing.actions(), attributes.get(),
                                                     argv.data(), envp.data());
    if (error != 0) {
        ADD_FAILURE() << "cannot start " << name << ": " << std::strerror(error);
        ended_ = true;
        return;
    }
    // A descriptor that poll sees ready once the child ends: its end and
    // its output are waited for together, with no sleep between.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ < 0) {
        ADD_FAILURE() << "cannot wait for " << name << ": " << std::strerror(errno);
        ::kill(pid_, SIGKILL);
        reap();
        return;
    }
    if (!std::holds_alternative<OpenPipe>(command.input)) {
        close_fd(input_);
    }
}

Child::~Child()
{
    if (!ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    close_fd(pidfd_);
    close_fd(input_);
    close_fd(output_);
    close_fd(errors_);
}

bool Child::collect(std::chrono::milliseconds patience)
{
    if (ended_) {
        return true;
    }
    pollfd watched[3] = {{pidfd_, POLLIN, 0}, {output_, POLLIN, 0}, {errors_, POLLIN, 0}};
    if (::poll(watched, 3, static_cast<int>(patience.count())) <= 0) {
        return false;
    }
    if (watched[1].revents != 0) {
        read_into(output_, outcome_.output);
    }
    if (watched[2].revents != 0) {
        read_into(errors_, outcome_.errors);
    }
    if (watched[0].revents != 0) {
        reap();
    }
    return ended_;
}

void Child::reap()
{
    // All it wrote is in the pipes by now; what a process it left behind
    // may write later is not waited for.
    if (output_ >= 0) {
        read_into(output_, outcome_.output);
    }
    if (errors_ >= 0) {
        read_into(errors_, outcome_.errors);
    }
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) {
        outcome_.exited = WIFEXITED(status);
        outcome_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    ended_ = true;
    close_fd(input_);
}

std::optional<Outcome> Child::wait(std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    while (!collect(std::chrono::milliseconds(milliseconds_until(deadline)))) {
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
    }
    return outcome_;
}

std::optional<Outcome> Child::wait_unread(std::chrono::milliseconds patience)
{
    if (!ended_) {
        pollfd end{pidfd_, POLLIN, 0};
        if (::poll(&end, 1, static_cast<int>(patience.count())) <= 0) {
            return std::nullopt;
        }
        reap();
    }
    return outcome_;
}

bool Child::read_until(const std::string& text, std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    while (outcome_.output.find(text) == std::string::npos) {
        if (ended_ || Clock::now() >= deadline) {
            return false;
        }
        collect(std::chrono::milliseconds(milliseconds_until(deadline)));
    }
    return true;
}

void Child::send(int signal) const
{
    if (!ended_) {
        ::kill(pid_, signal);
    }
}

Outcome run(const Command& command)
{
    Child child(command);
    if (std::optional<Outcome> end = child.wait(command.time_limit)) {
        return *end;
    }
    child.send(SIGKILL);
    Outcome killed = child.wait(std::chrono::seconds(10)).value_or(Outcome{});
    ADD_FAILURE() << described(command.words) << " still ran after " << command.time_limit.count()
                  << " ms and was killed; its output:\n"
                  << killed.output << "\nits errors:\n"
                  << killed.errors;
    return killed;
}

bool installed(const std::string& program)
{
    if (program.find('/') != std::string::npos) {
        return ::access(program.c_str(), X_OK) == 0;
    }
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace ravik_test
