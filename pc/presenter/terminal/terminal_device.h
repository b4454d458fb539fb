// Which terminal a descriptor is: its device number, the same whichever
// name it was opened by.
#pragma once

#include <sys/types.h>

#include <optional>

namespace pc::terminal {

// The device of the terminal fd is open on, or nothing when it is none.
// /dev/tty and /dev/console stand for another terminal, whose device this
// is.
std::optional<dev_t> terminal_device(int fd);

// A device number as the kernel tells it in TIOCGDEV and in /proc's
// tty_nr: minor bits 0-7 and 20-31, major bits 8-19.
dev_t from_kernel_device(unsigned int device);

}  // namespace pc::terminal
