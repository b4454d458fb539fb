// Drawing with an SDL_Renderer: the picture lives in one streaming texture,
// changed rows are uploaded, and the renderer scales the texture into the
// viewport, nearest-neighbour.  Meant for a GPU, where that costs nothing.
#pragma once

#include <SDL2/SDL_video.h>

#include <memory>

#include "pc/presenter/window/drawing.h"

namespace pc::window {

enum class RendererChoice {
    // A renderer that a GPU draws for, or whatever renderer the user named
    // in SDL_RENDER_DRIVER; nothing else.
    gpu_or_named,
    // Any renderer SDL can make for the window.
    any,
};

// Whether a GPU may be there to draw: a DRM render node exists.  Without
// one, an OpenGL renderer could only be Mesa's software one, and merely
// trying it would leave Mesa and its threads in the process for good.
bool gpu_may_draw();

// nullptr when SDL has no such renderer for window.  The drawing must go
// before the window does.
std::unique_ptr<Drawing> open_renderer_drawing(SDL_Window* window, RendererChoice choice);

}  // namespace pc::window
