// Our picture, not the texture, is what a redraw starts from: SDL's locked
// texture memory is write-only, and a lost render device loses the texture
// with everything in it.  The renderer is made without vsync: the PC paces
// its frames, and a present that blocked for the retrace would slow the
// program down.
#include "pc/presenter/window/renderer_drawing.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <string_view>

#include "pc/presenter/window/viewport.h"

namespace pc::window {

namespace {

// 0x00RRGGBB in a native 32-bit word, the picture's own layout.
constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_RGB888;

// An "accelerated" renderer on Mesa's llvmpipe or softpipe draws with the
// processor after all, in a dozen threads and through more copies than the
// window surface needs for the same picture.
bool draws_with_the_processor(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    // The renderer's context is current: ask it who draws.
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned name);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string != nullptr ? get_string(GL_RENDERER_NAME) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view drawn_by(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (drawn_by.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Where Linux puts the GPUs' render nodes, renderD128 and up.
constexpr char DRM_DEVICES[] = "/dev/dri";
constexpr std::string_view RENDER_NODE_PREFIX = "renderD";

struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

class RendererDrawing final : public Drawing {
public:
    explicit RendererDrawing(SDL_Renderer* renderer) : renderer_(renderer) {}

    void update_rows(const Picture& picture, int first_row, int row_count) override;
    void show_updates(const Picture&) override
    {
        if (updated_) {
            draw();
        }
    }
    void show_exposed(const Picture&) override { draw(); }
    void show_all(const Picture& picture) override;

private:
    void draw();

    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    // Destroyed before the renderer it belongs to.
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    int texture_width_ = 0;
    int texture_height_ = 0;
    bool updated_ = false;
};

void RendererDrawing::update_rows(const Picture& picture, int first_row, int row_count)
{
    // A texture of another size waits for show_all.
    if (!texture_ || picture.width != texture_width_ || picture.height != texture_height_ || row_count <= 0) {
        return;
    }
    const SDL_Rect rows{0, first_row, picture.width, row_count};
    const int pitch_bytes = picture.width * static_cast<int>(sizeof(std::uint32_t));
    SDL_UpdateTexture(texture_.get(), &rows, picture.row(first_row), pitch_bytes);
    updated_ = true;
}

void RendererDrawing::show_all(const Picture& picture)
{
    // Made anew every time: after a device reset the old one is gone.
    texture_.reset();
    texture_width_ = 0;
    texture_height_ = 0;
    if (picture.width > 0 && picture.height > 0) {
        texture_.reset(SDL_CreateTexture(renderer_.get(), TEXTURE_FORMAT, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                         picture.height));
    }
    if (texture_) {
        texture_width_ = picture.width;
        texture_height_ = picture.height;
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        update_rows(picture, 0, picture.height);
    }
    draw();
}

void RendererDrawing::draw()
{
    updated_ = false;
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_.get());
    if (texture_) {
        // The output size is in pixels, HiDPI or not.
        int output_width = 0;
        int output_height = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &output_width, &output_height);
        const Viewport v = fit_viewport(output_width, output_height);
        const SDL_Rect target{v.x, v.y, v.width, v.height};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    }
    SDL_RenderPresent(renderer_.get());
}

}  // namespace

bool gpu_may_draw()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(DRM_DEVICES, error)) {
        if (entry.path().filename().string().starts_with(RENDER_NODE_PREFIX)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Drawing> open_renderer_drawing(SDL_Window* window, RendererChoice choice)
{
    const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    const Uint32 flags = choice == RendererChoice::gpu_or_named && !named ? SDL_RENDERER_ACCELERATED : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer == nullptr) {
        return nullptr;
    }
    if (choice == RendererChoice::gpu_or_named && !named && draws_with_the_processor(renderer)) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::make_unique<RendererDrawing>(renderer);
}

}  // namespace pc::window
