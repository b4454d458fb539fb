#include "pc/presenter/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "pc/presenter/terminal/modes_lock.h"
#include "pc/presenter/terminal/terminal_device.h"

namespace pc::terminal {

namespace {

// Alternate screen (DECSET 1049, which also saves the cursor), cursor
// hidden (DECTCEM), default colors, home, erase display.
constexpr std::string_view ENTER_SCREEN = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
// Default colors, cursor shown, back to the normal screen.
constexpr std::string_view LEAVE_SCREEN = "\x1b[0m\x1b[?25h\x1b[?1049l";

// Room for either sequence in the handlers' fixed buffers.
constexpr std::size_t SEQUENCE_CAPACITY = 64;
static_assert(ENTER_SCREEN.size() <= SEQUENCE_CAPACITY && LEAVE_SCREEN.size() <= SEQUENCE_CAPACITY);

// How long the bytes that take or give back the screen may wait, in a
// handler, for a terminal that has stopped reading.
constexpr long RESTORE_PATIENCE_MS = 500;

constexpr char EVENT_RESIZED = 'W';
constexpr char EVENT_CONTINUED = 'C';

// Why a terminal that is not the controlling one is left to another
// program; at the start, the likely reason: setsid returns at once unless
// told to wait.
constexpr const char* ANOTHER_IN_FRONT_AT_START =
    "another program is in front on the terminal and reads its keys (setsid -w would wait in front)";
constexpr const char* ANOTHER_IN_FRONT = "another program came in front on the terminal and reads its keys";

// All a handler needs, set up before the handlers go in.  The byte strings
// are fixed arrays so that no handler touches the allocator.
struct SignalShared {
    volatile sig_atomic_t active = 0;
    // This process draws on the terminals and reads their keys: set when
    // it takes them, cleared when it gives them back or when another job,
    // the shell, has had them meanwhile.
    volatile sig_atomic_t taken = 0;
    // SIGCONT came, and whether this job is still in front is not known
    // until take_events looks.
    volatile sig_atomic_t continued = 0;
    // The modes lock is this process's.
    volatile sig_atomic_t locked = 0;
    // The keys terminal is in raw mode, made from saved, which this
    // process found there.
    volatile sig_atomic_t modes_set = 0;
    // The screen shows the alternate screen with the cursor hidden: set
    // when the bytes that enter it go out, cleared when those that leave
    // it do.  A SIGSTOP from outside hands the terminal to the shell as it
    // is, so this may outlast taken.
    volatile sig_atomic_t screen_shown = 0;
    // keys_fd is the controlling terminal, where tcgetpgrp tells who is in
    // front; else the foreground watch does, and others_in_front is what it
    // found.
    volatile sig_atomic_t keys_controlling = 0;
    volatile sig_atomic_t others_in_front = 0;
    int screen_fd = -1;
    int keys_fd = -1;
    int lock_fd = -1;
    int pipe_read = -1;
    int pipe_write = -1;
    termios saved{};
    termios raw{};
    std::array<char, SEQUENCE_CAPACITY> enter{};
    std::size_t enter_length = 0;
    std::array<char, SEQUENCE_CAPACITY> leave{};
    std::size_t leave_length = 0;
    struct sigaction previous_tstp {};
    struct sigaction previous_cont {};
    struct sigaction previous_winch {};
};

SignalShared shared;

// Async-signal-safe, as all below up to the handlers: write(2), fcntl(2),
// poll(2), clock_gettime(2), sigprocmask(2), tcgetattr(3), tcsetattr(3),
// tcgetpgrp(3), cfgetispeed(3), cfgetospeed(3).
void write_all(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

long milliseconds_since(const timespec& start)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr long MS_PER_SECOND = 1000;
    constexpr long NS_PER_MS = 1'000'000;
    return (now.tv_sec - start.tv_sec) * MS_PER_SECOND + (now.tv_nsec - start.tv_nsec) / NS_PER_MS;
}

// How the bytes that take or give back the screen go out.  A handler
// writes them briefly: a terminal that has stopped reading (its emulator
// hung or stopped) must not keep a signal from ending or stopping the
// process.  Elsewhere they go out in full, however long a slow terminal
// (ssh over a slow line) takes to take them: a signal meanwhile still ends
// the process, its handler finding nothing left to give back.
enum class Delivery { brief, full };

// Without blocking, and given up on once the terminal has not taken them
// for RESTORE_PATIENCE_MS.  The descriptor's O_NONBLOCK is shared with
// every process that has the terminal open, the shell too, so it is set for
// these few bytes only.
void write_briefly(int fd, const char* bytes, std::size_t length)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            break;
        }
        const long left_ms = RESTORE_PATIENCE_MS - milliseconds_since(start);
        if (left_ms <= 0) {
            break;
        }
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left_ms));
    }
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
        ::fcntl(fd, F_SETFL, flags);
    }
}

// Only the foreground job may set a terminal's modes or draw on it.  A
// terminal of another session is no job of ours to wait for: tcgetpgrp
// fails there with ENOTTY, and it is drawn on all along.
bool in_front_of(int fd, bool drawn_on_only)
{
    if (fd < 0) {
        return true;
    }
    const pid_t group = ::tcgetpgrp(fd);
    return group == ::getpgrp() || (drawn_on_only && group == -1 && errno == ENOTTY);
}

bool keys_in_front()
{
    if (shared.keys_fd < 0) {
        return true;
    }
    return shared.keys_controlling != 0 ? in_front_of(shared.keys_fd, false) : shared.others_in_front == 0;
}

bool in_front() { return keys_in_front() && in_front_of(shared.screen_fd, true); }

// Keys byte by byte, no echo, no line editing, no flow control, CR as it
// is; Ctrl+C and Ctrl+\ as bytes, Ctrl+Z still suspending.  A read returns
// what is there, or nothing at once (VMIN 0): it never waits for a key
// that another reader of the terminal took first.
termios raw_modes(termios found)
{
    found.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    found.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
    found.c_cc[VMIN] = 0;
    found.c_cc[VTIME] = 0;
    found.c_cc[VINTR] = _POSIX_VDISABLE;
    found.c_cc[VQUIT] = _POSIX_VDISABLE;
    return found;
}

bool same_modes(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && ::cfgetispeed(&a) == ::cfgetispeed(&b) &&
           ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

// Whether the saved modes may go back.  On the controlling terminal only
// in front: behind, the modes are the shell's, set by the shell.  On
// another, while nobody else is in front, or still when the program now
// in front has left our raw mode as it was (a shell that sets no modes of
// its own).
bool may_put_modes_back()
{
    if (shared.keys_controlling != 0) {
        return in_front_of(shared.keys_fd, false);
    }
    termios now{};
    return shared.others_in_front == 0 || (::tcgetattr(shared.keys_fd, &now) == 0 && same_modes(now, shared.raw));
}

void give_back_modes(int when)
{
    if (shared.modes_set != 0) {
        shared.modes_set = 0;
        if (may_put_modes_back()) {
            ::tcsetattr(shared.keys_fd, when, &shared.saved);
        }
    }
    if (shared.locked != 0) {
        shared.locked = 0;
        unlock_modes(shared.lock_fd);
    }
}

// The bytes that take or give back the screen.  SIGTTOU is held off
// meanwhile: those that give it back go out from the background too, and
// under `stty tostop` the process would be stopped by its own restore.
void write_screen(const std::array<char, SEQUENCE_CAPACITY>& bytes, std::size_t length, Delivery delivery)
{
    sigset_t ttou;
    ::sigemptyset(&ttou);
    ::sigaddset(&ttou, SIGTTOU);
    sigset_t mask;
    ::sigprocmask(SIG_BLOCK, &ttou, &mask);
    if (delivery == Delivery::brief) {
        write_briefly(shared.screen_fd, bytes.data(), length);
    } else {
        write_all(shared.screen_fd, bytes.data(), length);
    }
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
}

void give_back_terminal(int when, Delivery delivery)
{
    const int saved_errno = errno;
    if (shared.screen_shown != 0) {
        shared.screen_shown = 0;
        write_screen(shared.leave, shared.leave_length, delivery);
    }
    shared.taken = 0;
    give_back_modes(when);
    errno = saved_errno;
}

void notify(char event)
{
    const int saved_errno = errno;
    [[maybe_unused]] const ssize_t n = ::write(shared.pipe_write, &event, 1);
    errno = saved_errno;
}

// No signal that ends the process leaves a terminal in raw mode or on the
// alternate screen; one the process ignored (nohup's SIGHUP, the start-up's
// SIGPIPE) stays ignored.
void give_back_on_fatal_signal(int)
{
    if (shared.active != 0) {
        shared.active = 0;
        give_back_terminal(TCSANOW, Delivery::brief);
    }
}

void on_stop_signal(int)
{
    const int saved_errno = errno;
    if (shared.active != 0) {
        give_back_terminal(TCSANOW, Delivery::brief);
    }
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    ::sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &stop, &ours);
    sigset_t tstp;
    ::sigemptyset(&tstp);
    ::sigaddset(&tstp, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    ::raise(SIGTSTP);
    // Stopped here until SIGCONT; take_events takes the terminal again.
    ::sigaction(SIGTSTP, &ours, nullptr);
    errno = saved_errno;
}

void on_continue(int)
{
    shared.continued = 1;
    notify(EVENT_CONTINUED);
}

void on_resize(int) { notify(EVENT_RESIZED); }

// The end of the handlers.  What follows runs in the program's own flow.

// SIGTSTP held off while the modes and the lock change hands, so that its
// handler never sees them half changed.
class StopHeldOff {
public:
    StopHeldOff()
    {
        sigset_t tstp;
        ::sigemptyset(&tstp);
        ::sigaddset(&tstp, SIGTSTP);
        ::sigprocmask(SIG_BLOCK, &tstp, &mask_);
    }
    ~StopHeldOff() { ::sigprocmask(SIG_SETMASK, &mask_, nullptr); }
    StopHeldOff(const StopHeldOff&) = delete;
    StopHeldOff& operator=(const StopHeldOff&) = delete;

private:
    sigset_t mask_{};
};

// Raw mode, made from the modes found once the lock is this process's;
// nothing yet while another program holds it.
void take_modes()
{
    if (shared.keys_fd < 0 || shared.modes_set != 0) {
        return;
    }
    if (shared.lock_fd >= 0 && shared.locked == 0) {
        if (!lock_modes(shared.lock_fd)) {
            return;
        }
        shared.locked = 1;
    }
    termios found{};
    if (::tcgetattr(shared.keys_fd, &found) != 0) {
        return;
    }
    shared.saved = found;
    shared.raw = raw_modes(found);
    // Marked first: a signal from here on puts the saved modes back.
    shared.modes_set = 1;
    ::tcsetattr(shared.keys_fd, TCSANOW, &shared.raw);
}

// Also when taken already: after a SIGSTOP from outside the shell has had
// the terminal, and set its modes and shown its own screen meanwhile.
void take_terminal()
{
    // Marked first: a signal from here on must give the terminals back,
    // however far this got.
    shared.taken = 1;
    {
        const StopHeldOff held_off;
        if (shared.modes_set != 0) {
            ::tcsetattr(shared.keys_fd, TCSANOW, &shared.raw);
        } else {
            take_modes();
        }
    }
    if (shared.screen_fd >= 0) {
        shared.screen_shown = 1;
        write_screen(shared.enter, shared.enter_length, Delivery::full);
    }
}

// Continued in the background (bg, or SIGCONT after a SIGSTOP from
// outside, while the shell took the terminal): it stays the shell's, its
// modes too, until this job is in front again.
void leave_terminal_to_the_shell()
{
    const StopHeldOff held_off;
    shared.taken = 0;
    shared.modes_set = 0;
    if (shared.locked != 0) {
        shared.locked = 0;
        unlock_modes(shared.lock_fd);
    }
}

void install(int signal_number, void (*handler)(int), int flags, struct sigaction* previous)
{
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal_number, &action, previous);
}

std::size_t copy_into(std::array<char, SEQUENCE_CAPACITY>& into, std::string_view bytes)
{
    std::memcpy(into.data(), bytes.data(), bytes.size());
    return bytes.size();
}

}  // namespace

TerminalSession::TerminalSession(int screen_fd, int keys_fd)
{
    if (shared.pipe_read >= 0) {
        throw std::logic_error("a terminal session is open already");
    }
    termios found{};
    if (keys_fd >= 0 && ::tcgetattr(keys_fd, &found) != 0) {
        throw std::runtime_error("not a terminal");
    }
    const bool keys_controlling = keys_fd >= 0 && ::tcgetpgrp(keys_fd) != -1;
    // Without a controlling terminal: the one keys come from, or the one
    // drawn on when it cannot be read.
    const int watched = keys_fd >= 0 ? (keys_controlling ? -1 : keys_fd) : screen_fd;
    if (watched >= 0) {
        if (const std::optional<dev_t> terminal = terminal_device(watched)) {
            watch_.emplace(*terminal);
            if (!watch_->ours()) {
                throw TerminalLost(ANOTHER_IN_FRONT_AT_START);
            }
        }
    }
    int pipe_fds[2] = {-1, -1};
    if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("no pipe for signals");
    }

    shared.screen_fd = screen_fd;
    shared.keys_fd = keys_fd;
    shared.lock_fd = keys_fd >= 0 ? modes_lock_fd(keys_fd) : -1;
    shared.keys_controlling = keys_controlling ? 1 : 0;
    shared.pipe_read = pipe_fds[0];
    shared.pipe_write = pipe_fds[1];
    shared.enter_length = copy_into(shared.enter, ENTER_SCREEN);
    shared.leave_length = copy_into(shared.leave, LEAVE_SCREEN);

    fatal_signals_.emplace(fatal_signals(), give_back_on_fatal_signal);
    install(SIGTSTP, on_stop_signal, SA_RESTART, &shared.previous_tstp);
    install(SIGCONT, on_continue, SA_RESTART, &shared.previous_cont);
    install(SIGWINCH, on_resize, SA_RESTART, &shared.previous_winch);

    active_ = true;
    shared.active = 1;
    next_watch_ = std::chrono::steady_clock::now() + FOREGROUND_CHECK;
    // A job started in the background takes the terminals once it is in
    // front (take_events).
    if (in_front()) {
        take_terminal();
    }
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore()
{
    // Keys typed at the sign are the sign's: none leak to the shell.
    end(TCSAFLUSH);
}

void TerminalSession::lose(const std::string& why)
{
    // The keys typed meanwhile are another program's, or nobody's.
    end(TCSANOW);
    throw TerminalLost(why);
}

void TerminalSession::end(int when)
{
    if (!active_) {
        return;
    }
    active_ = false;
    shared.active = 0;
    give_back_terminal(when, Delivery::full);

    fatal_signals_.reset();
    ::sigaction(SIGTSTP, &shared.previous_tstp, nullptr);
    ::sigaction(SIGCONT, &shared.previous_cont, nullptr);
    ::sigaction(SIGWINCH, &shared.previous_winch, nullptr);
    ::close(shared.pipe_read);
    ::close(shared.pipe_write);
    shared = SignalShared{};
}

int TerminalSession::event_fd() const { return shared.pipe_read; }

std::optional<std::chrono::milliseconds> TerminalSession::look_every() const
{
    if (!active_) {
        return std::nullopt;
    }
    if (shared.taken == 0 || shared.continued != 0) {
        return FOREGROUND_CHECK;
    }
    if (shared.keys_fd >= 0 && shared.modes_set == 0) {
        return MODES_CHECK;
    }
    if (watch_) {
        return FOREGROUND_CHECK;
    }
    return std::nullopt;
}

TerminalSession::Events TerminalSession::take_events()
{
    Events events;
    if (!active_) {
        return events;
    }
    // Cleared before the pipe is read: a SIGCONT after this leaves its
    // byte for the next look.
    shared.continued = 0;
    std::array<char, 64> buffer{};
    ssize_t n = 0;
    while ((n = ::read(shared.pipe_read, buffer.data(), buffer.size())) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i) {
            events.resized = events.resized || buffer[static_cast<std::size_t>(i)] == EVENT_RESIZED;
            events.continued = events.continued || buffer[static_cast<std::size_t>(i)] == EVENT_CONTINUED;
        }
    }
    if (watch_ && std::chrono::steady_clock::now() >= next_watch_) {
        next_watch_ = std::chrono::steady_clock::now() + FOREGROUND_CHECK;
        if (!watch_->ours()) {
            shared.others_in_front = 1;
            lose(ANOTHER_IN_FRONT);
        }
    }
    if (events.continued && shared.taken != 0) {
        if (in_front()) {
            take_terminal();
        } else {
            leave_terminal_to_the_shell();
        }
    }
    // A shell's fg sends SIGCONT only to a stopped job: one that bg left
    // running learns that it is in front again only by looking.
    if (shared.taken == 0 && in_front()) {
        take_terminal();
        events.continued = true;
    }
    if (shared.taken != 0 && shared.modes_set == 0) {
        const StopHeldOff held_off;
        take_modes();
    }
    return events;
}

bool TerminalSession::holds_terminal() const { return active_ && shared.taken != 0 && shared.continued == 0; }

void TerminalSession::write(std::string_view bytes)
{
    if (shared.screen_fd < 0) {
        return;
    }
    // Looked at after each write: what is left of a picture that a
    // SIGTSTP cut short is not drawn over the shell.
    while (!bytes.empty() && holds_terminal()) {
        const ssize_t n = ::write(shared.screen_fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{shared.screen_fd, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else if (n < 0 && errno != EINTR) {
            lose(errno == EIO ? std::string(HUNG_UP)
                              : "cannot draw on the terminal: " + std::string(std::strerror(errno)));
        }
    }
}

}  // namespace pc::terminal
