// Drawing with the processor into the window's own surface, which SDL keeps
// in memory shared with the X server: the changed rows are scaled
// nearest-neighbour from our picture straight into it, and only their
// rectangles are sent to the screen.  Where no GPU draws, this is the
// cheapest picture there is: every SDL renderer would scale and send the
// whole window for every frame.
#pragma once

#include <SDL2/SDL_video.h>

#include <memory>

#include "pc/presenter/window/drawing.h"

namespace pc::window {

// nullptr when the window has no surface to draw into.  The drawing must go
// before the window does.
std::unique_ptr<Drawing> open_surface_drawing(SDL_Window* window);

}  // namespace pc::window
