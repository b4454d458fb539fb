#include "pc/presenter/terminal/key_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "pc/presenter/terminal/terminal_device.h"

namespace pc::terminal {

namespace {

bool readable(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}

}  // namespace

KeyTerminal::KeyTerminal(int screen_fd)
{
    // tcgetpgrp answers only on the controlling terminal.
    if (::tcgetpgrp(STDIN_FILENO) != -1) {
        fd_ = STDIN_FILENO;
        return;
    }
    // O_NOCTTY throughout: a session leader without a controlling terminal
    // would otherwise make the terminal its own, and another session's
    // shell would lose it.
    fd_ = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) {
        owned_ = true;
        return;
    }
    const int shown = screen_fd >= 0 ? screen_fd : (::isatty(STDIN_FILENO) != 0 ? STDIN_FILENO : -1);
    const std::optional<dev_t> terminal = terminal_device(shown);
    if (!terminal) {
        return;
    }
    for (const int fd : {STDIN_FILENO, shown, STDERR_FILENO}) {
        if (terminal_device(fd) == terminal && readable(fd)) {
            fd_ = fd;
            return;
        }
    }
    // Only the descriptor drawn on is open on it, and for writing alone.
    fd_ = ::open(("/proc/self/fd/" + std::to_string(shown)).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    owned_ = fd_ >= 0;
}

KeyTerminal::~KeyTerminal()
{
    if (owned_) {
        ::close(fd_);
    }
}

}  // namespace pc::terminal
