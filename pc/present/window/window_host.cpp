// The window host.  The VGA's scanout is kept in a picture of our own, and
// a drawing shows it in the largest 4:3 rectangle of the window, with
// nearest-neighbour scaling so that every VGA pixel stays a sharp block: an
// SDL_Renderer's texture where a GPU draws, the window's own surface where
// the processor does.  Only the rows the VGA changed are passed on.
//
// The PC paces the frames itself and calls present() only when the VGA
// changed, so nothing is drawn while nothing changes, except when the
// desktop asks (expose, resize).
#include "pc/present/window/window_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "pc/present/window/drawing.h"
#include "pc/present/window/quit_signals.h"
#include "pc/present/window/renderer_drawing.h"
#include "pc/present/window/surface_drawing.h"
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

bool set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// What the next event pump must put on the screen, least first.
enum class Redraw {
    UPDATES,
    EXPOSED,
    ALL,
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
    // nullptr when SDL cannot give a window that can be drawn into.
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
    void redraw_at_least(Redraw redraw) { redraw_ = std::max(redraw_, redraw); }

    window::QuitSignals signals_;
    SdlVideo video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    // Goes before the window it draws into.
    std::unique_ptr<window::Drawing> drawing_;
    window::Picture picture_;

    std::deque<std::uint8_t> keys_;
    // The key just pressed gave its codes already: the text SDL sends after
    // it (Alt+letter still types the letter on X11) is not delivered again.
    bool key_text_taken_ = false;
    // Black until the program's first picture.
    Redraw redraw_ = Redraw::ALL;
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
    // Hidden until it has its drawing, which may take a second window.
    const auto create = [scale] {
        return SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, START_WIDTH * scale,
                                START_HEIGHT * scale,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    };
    // SDL would otherwise give the window surface through an OpenGL
    // texture, which without a GPU is the very cost the surface saves; the X
    // server's shared-memory image is the cheap way.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_.reset(create());
    if (!window_) {
        return false;
    }
    drawing_ = window::open_renderer_drawing(window_.get(), window::RendererChoice::GPU_OR_NAMED);
    if (!drawing_) {
        // A renderer that was tried leaves the window its OpenGL visual,
        // and Mesa its threads, for as long as the window lives: the
        // surface gets a window of its own.
        window_.reset(create());
        if (!window_) {
            return false;
        }
        drawing_ = window::open_surface_drawing(window_.get());
    }
    if (!drawing_) {
        // A desktop that gives windows no surface (Wayland) may still
        // render with the processor.
        drawing_ = window::open_renderer_drawing(window_.get(), window::RendererChoice::ANY);
    }
    if (!drawing_) {
        return false;
    }
    SDL_ShowWindow(window_.get());
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
    }
    SDL_StartTextInput();
    pump_events();
    return true;
}

void WindowHost::close()
{
    drawing_.reset();
    window_.reset();
    video_.stop();
}

void WindowHost::present(const Frame& frame)
{
    end_if_signalled();
    if (!drawing_) {
        return;
    }
    if (frame.width != picture_.width || frame.height != picture_.height) {
        picture_.width = frame.width;
        picture_.height = frame.height;
        picture_.rgb = frame.rgb;
        redraw_at_least(Redraw::ALL);
    } else {
        const auto width = static_cast<std::ptrdiff_t>(frame.width);
        int y = 0;
        while (y < frame.height) {
            if (frame.row_changed[static_cast<std::size_t>(y)] == 0) {
                ++y;
                continue;
            }
            // A run of changed rows is passed on in one piece.
            int end = y + 1;
            while (end < frame.height && frame.row_changed[static_cast<std::size_t>(end)] != 0) {
                ++end;
            }
            std::copy(frame.rgb.begin() + y * width, frame.rgb.begin() + end * width,
                      picture_.rgb.begin() + y * width);
            if (redraw_ != Redraw::ALL) {
                drawing_->update_rows(picture_, y, end - y);
            }
            y = end;
        }
    }
    // A program that never pauses still gets its window moved and closed.
    pump_events();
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
    if (!drawing_) {
        return;
    }
    switch (redraw_) {
    case Redraw::UPDATES: drawing_->show_updates(picture_); break;
    case Redraw::EXPOSED: drawing_->show_exposed(picture_); break;
    case Redraw::ALL: drawing_->show_all(picture_); break;
    }
    redraw_ = Redraw::UPDATES;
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
        case SDL_WINDOWEVENT_RESTORED: redraw_at_least(Redraw::EXPOSED); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_at_least(Redraw::ALL); break;
        default: break;
        }
        break;
    // The device took every texture with it: the drawing builds its own
    // again from our copy of the picture.
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET: redraw_at_least(Redraw::ALL); break;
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
    redraw_at_least(Redraw::ALL);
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
