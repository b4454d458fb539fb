// A small X client that looks at the windows on a private X server
// (xvfb.h) as a user's screen shows them.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/xvfb.h"

namespace ravik_test {

// What a window shows, 0x00RRGGBB row-major.  On a screen of fewer bits
// per channel, each channel's bits are the top ones and the rest 0.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t at(int x, int y) const
    {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    // The top-level window of that title, once it is mapped; 0 when none
    // appears in time.
    Window find_window(const std::string& title, std::chrono::milliseconds patience);
    Picture grab(Window window);
    // Moves the window to the top left corner as well.
    void resize(Window window, int width, int height);
    // Puts a white window over window's area for a moment and takes it
    // away, as a window dragged across would; window then has to draw what
    // it uncovered again.  What window shows the moment the cover is gone,
    // before its client could draw.
    Picture cover_and_uncover(Window window);
    // What a window manager sends when the close button is pressed.
    void ask_to_close(Window window);

private:
    Display* display_ = nullptr;
};

// A display name with no X server behind it, as tmux and ssh keep one after
// the server has gone.  High numbers, which no Xvfb -displayfd of a test
// running meanwhile takes.
std::string display_without_server();

// Runs xdotool with these arguments on the display; false when it is
// missing or fails.
bool xdotool(const std::string& display, const std::vector<std::string>& arguments);

}  // namespace ravik_test
