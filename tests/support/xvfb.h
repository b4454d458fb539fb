// A private X server for the tests of the window and of emulators that
// need one to show their screen.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace ravik_test {

// Xvfb on a display number of its own, 1600 x 1200 at depth_bits (24 or
// 16), for as long as this lives; DISPLAY names it meanwhile.
class Xvfb {
public:
    explicit Xvfb(int depth_bits = 24);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // False when Xvfb is not installed or did not come up.
    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    // Stops the server, as one busy with other clients would be: a client
    // that waits for an answer from it waits until resume().
    void pause();
    void resume();

private:
    std::unique_ptr<Child> server_;
    std::string display_;
};

}  // namespace ravik_test
