// No monitor at all: the VGA runs, nothing is drawn, and console input is
// standard input as it stands, a file or a pipe.
#pragma once

#include <memory>

#include "pc/host/host.h"

namespace pc {

// Keys are the bytes of fd, the next one at each poll; at its end, none
// ever again.
std::unique_ptr<Host> make_headless_host(int fd);

}  // namespace pc
