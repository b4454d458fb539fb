// The window host.  The VGA's scanout is kept in a frame buffer of our own
// and mirrored into one streaming texture: only the rows the VGA changed are
// uploaded, and the texture is drawn into the largest 4:3 rectangle of the
// window, with nearest-neighbour scaling so that every VGA pixel stays a
// sharp block.  Our copy, not the texture, is the picture: SDL's locked
// texture memory is write-only, and a lost render device loses the texture
// with everything in it.
//
// The PC paces the frames itself and calls present() only when the VGA
// changed, so the renderer is made without vsync and nothing is drawn while
// nothing changes, except when the desktop asks (expose, resize).
#include "pc/present/window/window_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "pc/present/window/quit_signals.h"
#include "pc/present/window/viewport.h"
#include "pc/present/window/window_keys.h"
#include "pc/text/cp932.h"

namespace pc {

namespace {

constexpr char WINDOW_TITLE[] = "ravik";

// The window opens the size mode 12h shows at the scale that fits.
constexpr int START_WIDTH = 640;
constexpr int START_HEIGHT = 480;

// The longest a wait blocks in SDL before looking whether a signal came.
constexpr int LONGEST_WAIT_SLICE_MS = 100;

// Assumed when the display does not say how often it refreshes.
constexpr int DEFAULT_REFRESH_HZ = 60;

// 0x00RRGGBB in a native 32-bit word, the VGA frame's own layout.
constexpr Uint32 TEXTURE_FORMAT = SDL_PIXELFORMAT_RGB888;

bool set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// An "accelerated" renderer on Mesa's llvmpipe or softpipe draws with the
// processor after all, in a dozen threads and through more copies than SDL's
// own software renderer needs for the same picture (four times the CPU time
// under Xvfb).  Unless the user named a renderer, such a one is passed over.
bool draws_with_the_processor(SDL_Renderer* renderer)
{
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        return false;
    }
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

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// SDL's video subsystem, started for as long as this lives.
class SdlVideo {
public:
    SdlVideo()
    {
        // The host catches the quit signals itself; SDL's handlers would
        // turn them into a quit event that a long pause never looks at.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!started_) {
            SDL_Quit();
        }
    }
    ~SdlVideo() { stop(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool started() const { return started_; }
    void stop()
    {
        if (started_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_Quit();
            started_ = false;
        }
    }

private:
    bool started_ = false;
};

class WindowHost final : public Host {
public:
    // nullptr when SDL cannot give a window with a renderer.
    static std::unique_ptr<WindowHost> open();

    ~WindowHost() override { close(); }

    void present(const Frame& frame) override;
    void wait(Clock& clock, Clock::duration deadline) override;
    std::optional<std::uint8_t> read_key() override;
    Clock::duration frame_interval() const override { return frame_interval_; }
    bool quit_requested() const override { return quit_; }
    void restore() override { close(); }

private:
    WindowHost() = default;

    bool make_window();
    void close();
    void pump_events();
    void handle(const SDL_Event& event);
    void handle_key_down(const SDL_KeyboardEvent& key);
    void toggle_fullscreen();
    void end_if_signalled();
    bool make_texture(int width, int height);
    void upload_rows(int first, int count);
    void draw();

    window::QuitSignals signals_;
    SdlVideo video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;

    // The picture as last presented, width x height 0x00RRGGBB.
    int picture_width_ = 0;
    int picture_height_ = 0;
    std::vector<std::uint32_t> pixels_;

    std::deque<std::uint8_t> keys_;
    // The key just pressed gave its codes already: the text SDL sends after
    // it (Alt+letter still types the letter on X11) is not delivered again.
    bool key_text_taken_ = false;
    bool needs_draw_ = false;
    bool quit_ = false;
    Clock::duration frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / DEFAULT_REFRESH_HZ);
};

std::unique_ptr<WindowHost> WindowHost::open()
{
    std::unique_ptr<WindowHost> host(new WindowHost());
    if (!host->video_.started() || !host->make_window()) {
        return nullptr;
    }
    return host;
}

bool WindowHost::make_window()
{
    SDL_Rect usable{};
    int scale = 1;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        scale = window::initial_scale(usable.w, usable.h);
    }
    // Hidden until it has its renderer, which may take a second window.
    const auto create = [scale] {
        return SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, START_WIDTH * scale,
                                START_HEIGHT * scale,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    };
    // SDL would otherwise show the software renderer's picture through an
    // OpenGL texture, the very cost passed over below; the X server's
    // shared-memory image is the cheap way.  (Only the software renderer
    // asks for a window surface.)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_.reset(create());
    if (!window_) {
        return false;
    }
    // No SDL_RENDERER_PRESENTVSYNC: the PC paces its frames, and a present
    // that blocked for the retrace would slow the program down.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (renderer_ && draws_with_the_processor(renderer_.get())) {
        // The window keeps its OpenGL visual and Mesa its threads for as
        // long as it lives: the software renderer gets a window of its own.
        renderer_.reset();
        window_.reset(create());
        if (!window_) {
            return false;
        }
    }
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        return false;
    }
    SDL_ShowWindow(window_.get());
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
    }
    SDL_StartTextInput();
    // Black until the program's first picture.
    draw();
    return true;
}

void WindowHost::close()
{
    texture_.reset();
    renderer_.reset();
    window_.reset();
    video_.stop();
}

void WindowHost::present(const Frame& frame)
{
    end_if_signalled();
    if (!renderer_) {
        return;
    }
    const bool new_size = frame.width != picture_width_ || frame.height != picture_height_;
    if (new_size) {
        picture_width_ = frame.width;
        picture_height_ = frame.height;
        pixels_.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height), 0);
        make_texture(frame.width, frame.height);
    }
    const auto width = static_cast<std::size_t>(frame.width);
    bool uploaded = false;
    int y = 0;
    while (y < frame.height) {
        if (!new_size && frame.row_changed[static_cast<std::size_t>(y)] == 0) {
            ++y;
            continue;
        }
        // A run of changed rows goes up in one update.
        int end = y + 1;
        while (end < frame.height && (new_size || frame.row_changed[static_cast<std::size_t>(end)] != 0)) {
            ++end;
        }
        std::copy(frame.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width),
                  frame.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(end) * width),
                  pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width));
        upload_rows(y, end - y);
        uploaded = true;
        y = end;
    }
    if (uploaded) {
        needs_draw_ = true;
    }
    // A program that never pauses still gets its window moved and closed.
    pump_events();
}

bool WindowHost::make_texture(int width, int height)
{
    texture_.reset();
    if (width <= 0 || height <= 0) {
        return false;
    }
    texture_.reset(SDL_CreateTexture(renderer_.get(), TEXTURE_FORMAT, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_) {
        return false;
    }
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
    return true;
}

void WindowHost::upload_rows(int first, int count)
{
    if (!texture_ || count <= 0) {
        return;
    }
    const SDL_Rect rows{0, first, picture_width_, count};
    const int pitch_bytes = picture_width_ * static_cast<int>(sizeof(std::uint32_t));
    SDL_UpdateTexture(texture_.get(), &rows,
                      pixels_.data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(picture_width_),
                      pitch_bytes);
}

void WindowHost::draw()
{
    needs_draw_ = false;
    if (!renderer_) {
        return;
    }
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_.get());
    if (texture_) {
        int output_width = 0;
        int output_height = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &output_width, &output_height);
        const window::Viewport v = window::fit_viewport(output_width, output_height);
        const SDL_Rect target{v.x, v.y, v.width, v.height};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    }
    SDL_RenderPresent(renderer_.get());
}

void WindowHost::wait(Clock& clock, Clock::duration deadline)
{
    const std::size_t keys_before = keys_.size();
    for (;;) {
        end_if_signalled();
        if (quit_ || keys_.size() > keys_before) {
            return;
        }
        const Clock::duration now = clock.now();
        if (now >= deadline) {
            return;
        }
        const auto remaining_ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        if (remaining_ms < 1 || !window_) {
            // SDL counts in whole milliseconds; the last fraction is a
            // plain sleep, so that the pause ends on time.
            clock.sleep_until(deadline);
            return;
        }
        const int slice_ms = static_cast<int>(std::min<decltype(remaining_ms)>(remaining_ms, LONGEST_WAIT_SLICE_MS));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, slice_ms) != 0) {
            handle(event);
            pump_events();
        } else {
            // The slice has passed on a real clock already; a clock of
            // another kind learns of it here.
            clock.sleep_until(now + std::chrono::milliseconds(slice_ms));
        }
    }
}

std::optional<std::uint8_t> WindowHost::read_key()
{
    end_if_signalled();
    pump_events();
    if (keys_.empty()) {
        return std::nullopt;
    }
    const std::uint8_t code = keys_.front();
    keys_.pop_front();
    return code;
}

void WindowHost::pump_events()
{
    if (!window_) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle(event);
    }
    if (needs_draw_) {
        draw();
    }
}

void WindowHost::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: needs_draw_ = true; break;
        default: break;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        // The device took every texture with it: build ours again from
        // our own copy of the picture.
        if (make_texture(picture_width_, picture_height_)) {
            upload_rows(0, picture_height_);
        }
        needs_draw_ = true;
        break;
    case SDL_RENDER_TARGETS_RESET: needs_draw_ = true; break;
    case SDL_KEYDOWN: handle_key_down(event.key); break;
    case SDL_KEYUP: key_text_taken_ = false; break;
    case SDL_TEXTINPUT:
        if (key_text_taken_) {
            key_text_taken_ = false;
            break;
        }
        for (char byte : text::utf8_to_cp932(event.text.text)) {
            keys_.push_back(static_cast<std::uint8_t>(byte));
        }
        break;
    default: break;
    }
}

void WindowHost::handle_key_down(const SDL_KeyboardEvent& key)
{
    const window::KeyDown down = window::translate_key_down(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
    key_text_taken_ = down.toggles_fullscreen || !down.codes.empty();
    if (down.toggles_fullscreen) {
        // Holding the keys down must not flicker between the two.
        if (key.repeat == 0) {
            toggle_fullscreen();
        }
        return;
    }
    for (char byte : down.codes) {
        keys_.push_back(static_cast<std::uint8_t>(byte));
    }
}

void WindowHost::toggle_fullscreen()
{
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needs_draw_ = true;
}

void WindowHost::end_if_signalled()
{
    if (const int signal = signals_.pending(); signal != 0) {
        close();
        signals_.die_of(signal);
    }
}

}  // namespace

std::unique_ptr<Host> open_window_host()
{
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        return nullptr;
    }
    return WindowHost::open();
}

}  // namespace pc
