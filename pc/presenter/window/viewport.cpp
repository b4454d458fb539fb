/*
 * Works out where the 4:3 picture goes in an output of any shape, and how large the window starts.
 * The picture fills the output in one direction and is centred in the other, in integer arithmetic
 * throughout.
 */
#include "pc/presenter/window/viewport.h"

#include <algorithm>

namespace pc::window {

namespace {

// The window starts as mode 12h would fill it.
constexpr int BASE_WIDTH = 640;
constexpr int BASE_HEIGHT = 480;
constexpr int LARGEST_INITIAL_SCALE = 2;

}  // namespace

Viewport fit_viewport(int output_width, int output_height)
{
    // A size of zero or less gives a default Viewport.
    if (output_width <= 0 || output_height <= 0) {
        return Viewport{};
    }
    Viewport v;
    // Compare width/height against 4/3 in integers: output_width * 3 against
    // output_height * 4.
    if (output_width * DISPLAY_ASPECT_HEIGHT <= output_height * DISPLAY_ASPECT_WIDTH) {
        v.width = output_width;
        v.height = (output_width * DISPLAY_ASPECT_HEIGHT + DISPLAY_ASPECT_WIDTH / 2) / DISPLAY_ASPECT_WIDTH;
    } else {
        v.height = output_height;
        // Half the divisor is added to round to nearest. For 1920 x 1080, 5760 exceeds 4320, so
        // the height is 1080 and the width 4321 / 3 = 1440, which leaves x at 240.
        v.width = (output_height * DISPLAY_ASPECT_WIDTH + DISPLAY_ASPECT_HEIGHT / 2) / DISPLAY_ASPECT_HEIGHT;
    }
    v.width = std::min(v.width, output_width);
    v.height = std::min(v.height, output_height);
    v.x = (output_width - v.width) / 2;
    v.y = (output_height - v.height) / 2;
    return v;
}

int initial_scale(int usable_width, int usable_height)
{
    for (int scale = LARGEST_INITIAL_SCALE; scale > 1; --scale) {
        // Both directions must fit: 1920 x 1080 takes 1280 x 960 and gives 2, while 1366 x 768 is
        // too low and gives 1.
        if (BASE_WIDTH * scale <= usable_width && BASE_HEIGHT * scale <= usable_height) {
            return scale;
        }
    }
    return 1;
}

}  // namespace pc::window
