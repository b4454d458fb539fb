// Where the VGA picture goes in the window: a monitor shows every VGA mode
// on the same 4:3 tube, so 640 x 480 keeps square pixels and 720 x 400 is
// stretched, as a CRT stretches it.  The picture fills the largest 4:3
// rectangle the output holds, centred, with black bars on the other sides.
#pragma once

namespace pc::window {

inline constexpr int DISPLAY_ASPECT_WIDTH = 4;
inline constexpr int DISPLAY_ASPECT_HEIGHT = 3;

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Viewport&) const = default;
};

// output_width x output_height in the renderer's own pixels (which a HiDPI
// desktop makes larger than the window's size in points).
Viewport fit_viewport(int output_width, int output_height);

// The window's first size: the largest whole multiple of 640 x 480 (up to
// two) that the desktop's usable area holds, so that mode 12h starts with
// every VGA pixel an exact square of screen pixels.
int initial_scale(int usable_width, int usable_height);

}  // namespace pc::window
