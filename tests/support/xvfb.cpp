#include "tests/support/xvfb.h"

#include <signal.h>

#include <cstdlib>

namespace ravik_test {

Xvfb::Xvfb(int depth_bits)
{
    if (!installed("Xvfb")) {
        return;
    }
    // Xvfb writes its display number on its standard output once it listens
    // on it.
    server_ = std::make_unique<Child>(Command{
        .words = {"Xvfb", "-displayfd", "1", "-screen", "0", "1600x1200x" + std::to_string(depth_bits), "-nolisten",
                  "tcp"},
        .discard_errors = true,
    });
    if (!server_->read_until("\n", std::chrono::seconds(30))) {
        return;
    }
    display_ = ":" + server_->output().substr(0, server_->output().find('\n'));
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
}

Xvfb::~Xvfb()
{
    if (server_) {
        server_->send(SIGTERM);
        // A paused server would never get to end.
        server_->send(SIGCONT);
        server_->wait(std::chrono::seconds(10));
    }
}

void Xvfb::pause()
{
    if (server_) {
        server_->send(SIGSTOP);
    }
}

void Xvfb::resume()
{
    if (server_) {
        server_->send(SIGCONT);
    }
}

}  // namespace ravik_test
