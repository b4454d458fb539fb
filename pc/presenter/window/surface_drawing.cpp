// SDL keeps the window surface's content, so an expose needs nothing drawn,
// only sent again.  A resize makes SDL drop the surface at its next event
// pump (the SIZE_CHANGED event says so); asking SDL_GetWindowSurface before
// every draw gives the current one, and a surface other than the one the
// scale was worked out for is drawn whole.
#include "pc/presenter/window/surface_drawing.h"

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "pc/presenter/nearest_scale.h"
#include "pc/presenter/window/viewport.h"

namespace pc::window {

namespace {

// The picture's own layout, and X11's at 24 and 32 bits: scaled pixels go
// into such a surface as they are.
constexpr Uint32 PICTURE_FORMAT = SDL_PIXELFORMAT_RGB888;
constexpr int PIXEL_BYTES = sizeof(std::uint32_t);

// SDL 2 works out a window surface's size in an int, height times pitch: a
// window of more than 2 GiB of pixels (X allows 32768 x 32769, at four bytes
// a pixel) would wrap it into a negative allocation or one far too small for
// the surface SDL then describes.  Such a window is not drawn into until it
// is smaller again.
constexpr std::int64_t LARGEST_SURFACE_BYTES = std::numeric_limits<int>::max();

class SurfaceDrawing final : public Drawing {
public:
    explicit SurfaceDrawing(SDL_Window* window) : window_(window) {}

    void update_rows(const Picture& picture, int first_row, int row_count) override;
    void show_updates(const Picture& picture) override;
    void show_exposed(const Picture& picture) override;
    void show_all(const Picture& picture) override;

    bool has_surface() { return window_surface() != nullptr; }

private:
    // SDL's surface of the window, or nullptr when it has none or the
    // window is too large for one.
    SDL_Surface* window_surface();
    bool surface_current(const Picture& picture);
    void adopt(SDL_Surface* surface, const Picture& picture);
    void draw_rows(const Picture& picture, int first_row, int row_count);

    SDL_Window* window_ = nullptr;
    // The surface the scale below was worked out for; SDL owns it.
    SDL_Surface* surface_ = nullptr;
    int surface_width_ = 0;
    int surface_height_ = 0;
    Viewport viewport_;
    NearestScale<std::uint32_t> scale_;
    // The viewport's pixels in PICTURE_FORMAT, for a surface of another
    // format, which SDL converts them to.  Empty for a surface of ours.
    std::vector<std::uint32_t> staging_;
    // Rows drawn into the surface and not sent yet, one rectangle per run.
    std::vector<SDL_Rect> unsent_;
    // The surface holds nothing worth sending: draw it whole.
    bool lost_ = true;
};

SDL_Surface* SurfaceDrawing::window_surface()
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    if (std::int64_t{width} * height * PIXEL_BYTES > LARGEST_SURFACE_BYTES) {
        return nullptr;
    }
    return SDL_GetWindowSurface(window_);
}

bool SurfaceDrawing::surface_current(const Picture& picture)
{
    SDL_Surface* surface = window_surface();
    return surface != nullptr && surface == surface_ && surface->w == surface_width_ && surface->h == surface_height_ &&
           picture.width == scale_.source_width() && picture.height == scale_.source_height();
}

void SurfaceDrawing::adopt(SDL_Surface* surface, const Picture& picture)
{
    surface_ = surface;
    surface_width_ = surface->w;
    surface_height_ = surface->h;
    viewport_ = fit_viewport(surface->w, surface->h);
    scale_ = NearestScale<std::uint32_t>(picture.width, picture.height, viewport_.width, viewport_.height);
    const bool ours = surface->format->format == PICTURE_FORMAT && surface->pitch % PIXEL_BYTES == 0;
    staging_.clear();
    if (!ours) {
        staging_.resize(static_cast<std::size_t>(viewport_.width) * static_cast<std::size_t>(viewport_.height));
    }
}

void SurfaceDrawing::draw_rows(const Picture& picture, int first_row, int row_count)
{
    const int top = scale_.first_target_row(first_row);
    const int bottom = scale_.first_target_row(first_row + row_count);
    if (top == bottom) {
        return;
    }
    const Viewport& v = viewport_;
    auto* const origin = static_cast<std::uint8_t*>(surface_->pixels) +
                         static_cast<std::ptrdiff_t>(v.y) * surface_->pitch +
                         static_cast<std::ptrdiff_t>(v.x) * surface_->format->BytesPerPixel;
    if (staging_.empty()) {
        scale_.scale_rows(picture.rgb.data(), first_row, row_count, reinterpret_cast<std::uint32_t*>(origin),
                          surface_->pitch / PIXEL_BYTES);
    } else {
        scale_.scale_rows(picture.rgb.data(), first_row, row_count, staging_.data(), v.width);
        SDL_ConvertPixels(v.width, bottom - top, PICTURE_FORMAT,
                          staging_.data() + static_cast<std::ptrdiff_t>(top) * v.width, v.width * PIXEL_BYTES,
                          surface_->format->format, origin + static_cast<std::ptrdiff_t>(top) * surface_->pitch,
                          surface_->pitch);
    }
    const SDL_Rect rows{v.x, v.y + top, v.width, bottom - top};
    // Runs that meet go to the screen as one rectangle.
    if (!unsent_.empty() && unsent_.back().y + unsent_.back().h == rows.y) {
        unsent_.back().h += rows.h;
    } else {
        unsent_.push_back(rows);
    }
}

void SurfaceDrawing::update_rows(const Picture& picture, int first_row, int row_count)
{
    if (lost_ || !surface_current(picture)) {
        lost_ = true;
        return;
    }
    draw_rows(picture, first_row, row_count);
}

void SurfaceDrawing::show_updates(const Picture& picture)
{
    if (lost_) {
        show_all(picture);
        return;
    }
    if (!unsent_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, unsent_.data(), static_cast<int>(unsent_.size()));
        unsent_.clear();
    }
}

void SurfaceDrawing::show_exposed(const Picture& picture)
{
    if (lost_ || !surface_current(picture)) {
        show_all(picture);
        return;
    }
    unsent_.clear();
    SDL_UpdateWindowSurface(window_);
}

void SurfaceDrawing::show_all(const Picture& picture)
{
    unsent_.clear();
    SDL_Surface* surface = window_surface();
    lost_ = surface == nullptr;
    if (lost_) {
        return;
    }
    adopt(surface, picture);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    draw_rows(picture, 0, picture.height);
    unsent_.clear();
    SDL_UpdateWindowSurface(window_);
}

}  // namespace

std::unique_ptr<Drawing> open_surface_drawing(SDL_Window* window)
{
    auto drawing = std::make_unique<SurfaceDrawing>(window);
    if (!drawing->has_surface()) {
        return nullptr;
    }
    return drawing;
}

}  // namespace pc::window
