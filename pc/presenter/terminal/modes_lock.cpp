/*
 * Finds a descriptor fit for a write lock and sets or clears a record lock on it; lock_modes and
 * unlock_modes take the descriptor that modes_lock_fd returned.
 */
#include "pc/presenter/terminal/modes_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pc/presenter/terminal/terminal_device.h"

namespace pc::terminal {

namespace {

bool set_lock(int lock_fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole device
    // F_SETLK does not wait: it fails at once while another process holds the lock.
    return ::fcntl(lock_fd, F_SETLK, &lock) == 0;
}

}  // namespace

int modes_lock_fd(int keys_fd)
{
    const std::optional<dev_t> terminal = terminal_device(keys_fd);
    if (!terminal) {
        return -1;
    }
    for (const int fd : {keys_fd, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat node {};
        const int flags = ::fcntl(fd, F_GETFL);
        // Comparing st_rdev rules out /dev/tty and descriptors redirected elsewhere.
        if (::fstat(fd, &node) == 0 && S_ISCHR(node.st_mode) && node.st_rdev == *terminal && flags >= 0 &&
            (flags & O_ACCMODE) != O_RDONLY) {
            return fd;
        }
    }
    return -1;
}

bool lock_modes(int lock_fd) { return set_lock(lock_fd, F_WRLCK); }

void unlock_modes(int lock_fd) { set_lock(lock_fd, F_UNLCK); }

}  // namespace pc::terminal
