// The VGA's scanout is kept in a picture of our own, and a drawing shows it
// in the largest 4:3 rectangle of the window, with nearest-neighbour
// scaling so that every VGA pixel stays a sharp block: an SDL_Renderer's
// texture where a GPU draws, the window's own surface where the processor
// does.  Only the rows the VGA changed are passed on.
//
// The thread sleeps in SDL_WaitEventTimeout until the desktop sends an
// event or the PC puts a picture; nothing is drawn while nothing changes,
// except when the desktop asks (expose, resize).
#include "pc/presenter/window/window_thread.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "pc/presenter/fatal_signals.h"
#include "pc/presenter/window/drawing.h"
#include "pc/presenter/window/renderer_drawing.h"
#include "pc/presenter/window/surface_drawing.h"
#include "pc/presenter/window/viewport.h"
#include "pc/presenter/window/window_keys.h"
#include "pc/presenter/window/x11_wakeup_errors.h"
#include "pc/text/cp932.h"

namespace pc::window {

namespace {

constexpr char WINDOW_TITLE[] = "ravik";

// The window opens the size mode 12h shows at the scale that fits.
constexpr int START_WIDTH = 640;
constexpr int START_HEIGHT = 480;

// SIGINT, SIGTERM and SIGHUP while the window is open.  Their handler may
// only note the signal (closing a window is far from async-signal-safe), so
// the window's thread looks at the note at least every tenth of a second,
// closes the window itself, and then lets the signal end the process as it
// would have without us.
constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The longest the thread sleeps in SDL before looking whether a signal came.
constexpr int LONGEST_WAIT_SLICE_MS = 100;

// The drivers that put a window in front of a person, for the desktops the
// environment names.  Left to itself SDL tries every desktop (libwayland
// complaining on standard error where there is none) and goes on to the
// drivers that show nothing (offscreen, dummy) or that take over the console
// (KMSDRM): when the desktop named is not there, the terminal is the better
// monitor.
constexpr char X11_DRIVER[] = "x11";
constexpr char WAYLAND_DRIVER[] = "wayland";

std::string visible_video_drivers(const NamedDesktops& desktops)
{
    std::string drivers;
    if (desktops.x11()) {
        drivers = X11_DRIVER;
    }
    if (desktops.wayland()) {
        drivers += drivers.empty() ? "" : ",";
        drivers += WAYLAND_DRIVER;
    }
    return drivers;
}

bool shows_windows(const char* driver)
{
    return driver != nullptr && (SDL_strcmp(driver, X11_DRIVER) == 0 || SDL_strcmp(driver, WAYLAND_DRIVER) == 0);
}

// Assumed when the display does not say how often it refreshes.
constexpr int DEFAULT_REFRESH_HZ = 60;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// What the next draw must put on the screen, least first.
enum class Redraw {
    updates,
    exposed,
    all,
};

// SDL's video subsystem, started for as long as this lives.
class SdlVideo {
public:
    explicit SdlVideo(const NamedDesktops& desktops)
    {
        // The window catches the quit signals itself; SDL's handlers would
        // turn them into a quit event that a long pause never looks at.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // SDL_VIDEODRIVER in the environment still wins over this hint; a
        // driver it names is let through only if it shows windows too.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, visible_video_drivers(desktops).c_str());
        pass_over_wakeups_to_gone_windows();
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!started_) {
            // SDL's own error says no more than that video did not start.
            why_not_ = no_desktop_answers(desktops);
            if (const char* named = SDL_getenv("SDL_VIDEODRIVER"); named != nullptr && named[0] != '\0') {
                why_not_ += std::string(" (SDL_VIDEODRIVER=") + named + ")";
            }
        } else if (!shows_windows(SDL_GetCurrentVideoDriver())) {
            why_not_ = std::string("SDL_VIDEODRIVER=") + SDL_GetCurrentVideoDriver() + " shows no window";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            started_ = false;
        }
        if (!started_) {
            SDL_Quit();
        }
    }
    ~SdlVideo() { stop(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool started() const { return started_; }
    // Why it did not start.
    const std::string& why_not() const { return why_not_; }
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
    std::string why_not_;
};

class WindowLoop {
public:
    WindowLoop(Handover& handover, const NamedDesktops& desktops) : handover_(handover), video_(desktops) {}
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    void run();

private:
    // Why there is no window, or nothing when it is up.
    std::string make_window();
    void close();
    void handle(const SDL_Event& event);
    void handle_key_down(const SDL_KeyboardEvent& key);
    void toggle_fullscreen();
    void end_if_signalled();
    void take_picture();
    void draw();
    void redraw_at_least(Redraw redraw) { redraw_ = std::max(redraw_, redraw); }

    Handover& handover_;
    FatalSignals signals_{QUIT_SIGNALS};
    SdlVideo video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    // Goes before the window it draws into.
    std::unique_ptr<Drawing> drawing_;
    Picture picture_;
    std::vector<RowRun> changed_runs_;
    Uint32 wake_event_type_ = 0;
    std::chrono::nanoseconds frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / DEFAULT_REFRESH_HZ);

    // The key just pressed gave its codes already: the text SDL sends after
    // it (Alt+letter still types the letter on X11) is not delivered again.
    bool key_text_taken_ = false;
    // Black until the program's first picture.
    Redraw redraw_ = Redraw::all;
};

void WindowLoop::run()
{
    constexpr Uint32 NO_EVENT_TYPE_LEFT = static_cast<Uint32>(-1);
    std::string why_not;
    if (!video_.started()) {
        why_not = video_.why_not();
    } else if (wake_event_type_ = SDL_RegisterEvents(1); wake_event_type_ == NO_EVENT_TYPE_LEFT) {
        why_not = "SDL has no event type left";
    } else {
        why_not = make_window();
    }
    if (!why_not.empty()) {
        close();
        handover_.failed(why_not);
        return;
    }
    handover_.opened(wake_event_type_, frame_interval_);
    while (!handover_.stop_asked()) {
        draw();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, LONGEST_WAIT_SLICE_MS) != 0) {
            handle(event);
            // The wait fetched all the desktop had sent: the rest are in
            // the queue, and asking the X server again would only cost.
            while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                handle(event);
            }
        }
        end_if_signalled();
        take_picture();
    }
    handover_.closing();
    close();
}

std::string WindowLoop::make_window()
{
    SDL_Rect usable{};
    int scale = 1;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        scale = initial_scale(usable.w, usable.h);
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
    const auto sdl_error = [](const char* what) { return std::string(what) + ": " + SDL_GetError(); };
    window_.reset(create());
    if (!window_) {
        return sdl_error("SDL could not make a window");
    }
    const bool try_renderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || gpu_may_draw();
    if (try_renderer) {
        drawing_ = open_renderer_drawing(window_.get(), RendererChoice::gpu_or_named);
    }
    if (!drawing_) {
        // A renderer that was tried leaves the window its OpenGL visual,
        // and Mesa its threads, for as long as the window lives: the
        // surface gets a window of its own.
        if (try_renderer) {
            window_.reset(create());
            if (!window_) {
                return sdl_error("SDL could not make a window");
            }
        }
        drawing_ = open_surface_drawing(window_.get());
    }
    if (!drawing_) {
        // A desktop that gives windows no surface (Wayland) may still
        // render with the processor.
        drawing_ = open_renderer_drawing(window_.get(), RendererChoice::any);
    }
    if (!drawing_) {
        return sdl_error("SDL could not draw into the window");
    }
    SDL_ShowWindow(window_.get());
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
    }
    SDL_StartTextInput();
    return {};
}

void WindowLoop::close()
{
    drawing_.reset();
    window_.reset();
    video_.stop();
}

void WindowLoop::take_picture()
{
    switch (handover_.take(picture_, changed_runs_)) {
    case Taken::nothing: break;
    case Taken::all: redraw_at_least(Redraw::all); break;
    case Taken::rows:
        if (redraw_ != Redraw::all) {
            for (const RowRun& run : changed_runs_) {
                drawing_->update_rows(picture_, run.first_row, run.row_count);
            }
        }
        break;
    }
}

void WindowLoop::draw()
{
    switch (redraw_) {
    case Redraw::updates: drawing_->show_updates(picture_); break;
    case Redraw::exposed: drawing_->show_exposed(picture_); break;
    case Redraw::all: drawing_->show_all(picture_); break;
    }
    redraw_ = Redraw::updates;
}

void WindowLoop::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: handover_.request_close(); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: handover_.request_close(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: redraw_at_least(Redraw::exposed); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_at_least(Redraw::all); break;
        default: break;
        }
        break;
    // The device took every texture with it: the drawing builds its own
    // again from our copy of the picture.
    case SDL_RENDER_DEVICE_RESET:
    case SDL_RENDER_TARGETS_RESET: redraw_at_least(Redraw::all); break;
    case SDL_KEYDOWN: handle_key_down(event.key); break;
    case SDL_KEYUP: key_text_taken_ = false; break;
    case SDL_TEXTINPUT:
        if (key_text_taken_) {
            key_text_taken_ = false;
            break;
        }
        handover_.add_keys(text::utf8_to_cp932(event.text.text));
        break;
    default: break;
    }
}

void WindowLoop::handle_key_down(const SDL_KeyboardEvent& key)
{
    const KeyDown down = translate_key_down(key.keysym.scancode, key.keysym.sym, key.keysym.mod);
    key_text_taken_ = down.toggles_fullscreen || !down.codes.empty();
    if (down.toggles_fullscreen) {
        // Holding the keys down must not flicker between the two.
        if (key.repeat == 0) {
            toggle_fullscreen();
        }
        return;
    }
    handover_.add_keys(down.codes, key.repeat != 0);
}

void WindowLoop::toggle_fullscreen()
{
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_at_least(Redraw::all);
}

void WindowLoop::end_if_signalled()
{
    if (const int signal = signals_.arrived(); signal != 0) {
        handover_.closing();
        close();
        signals_.die_of(signal);
    }
}

}  // namespace

void run_window(Handover& handover, const NamedDesktops& desktops)
{
    // The window is closed and SDL stopped on the way out of the loop.
    try {
        WindowLoop loop(handover, desktops);
        loop.run();
    } catch (...) {
        handover.broke(std::current_exception());
    }
}

}  // namespace pc::window
