// The page's monitor: the VGA's picture on the page's canvas, whose size is
// the picture's own (640 x 480 in mode 12h, 720 x 400 in mode 03h); the
// page scales it to the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/vga/frame.h"

namespace pc::web {

class Monitor {
public:
    // Draws the rows of frame that changed since the frame shown before,
    // from its color numbers and palette: frame is a later scanout into
    // the frame shown before.
    void show(const Frame& frame) { draw(frame, false); }
    // Draws all of frame, whatever was shown before.
    void show_whole(const Frame& frame) { draw(frame, true); }

private:
    void draw(const Frame& frame, bool whole);

    // The canvas's pixels, each its red, green, blue and alpha bytes in
    // memory order: a little-endian word, as WebAssembly's always are.
    std::vector<std::uint32_t> rgba_;
};

}  // namespace pc::web
