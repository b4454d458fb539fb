// The window presenter on a private X server: what the window shows is read back
// from the X server, as a user would see it.  Xvfb has no GPU, so the presenter
// draws into the window surface by itself there; naming an OpenGL renderer
// takes the path a GPU would, and the pictures must come out the same.
#include "pc/presenter/window/window_presenter.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "pc/clock/clock.h"
#include "pc/vga/frame.h"
#include "tests/support/eventually.h"
#include "tests/support/process_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_display.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::Picture;

constexpr std::uint32_t BLACK = 0x000000;

// The EGA colors, so that the window has to keep every channel exact.
constexpr std::array<std::uint32_t, 16> COLORS{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A frame in which every pixel differs from its right and lower neighbours.
pc::Frame pattern(int width, int height, int seed)
{
    pc::Frame f;
    f.width = width;
    f.height = height;
    f.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            f.rgb[static_cast<std::size_t>(y * width + x)] =
                COLORS[static_cast<std::size_t>((x ^ (y * 3) ^ seed) & 15)];
        }
    }
    f.row_changed.assign(static_cast<std::size_t>(height), 1);
    return f;
}

// Presents a new pattern with only rows 200 to 239 marked changed over
// first; returns what the window should then show.
pc::Frame present_band(pc::Presenter& presenter, const pc::Frame& first)
{
    pc::Frame next = pattern(640, 480, 3);
    std::fill(next.row_changed.begin(), next.row_changed.end(), 0);
    std::fill(next.row_changed.begin() + 200, next.row_changed.begin() + 240, 1);
    presenter.present(next);
    pc::Frame shown = first;
    std::copy(next.rgb.begin() + 200 * 640, next.rgb.begin() + 240 * 640, shown.rgb.begin() + 200 * 640);
    return shown;
}

pc::Frame solid(int width, int height, std::uint32_t rgb)
{
    pc::Frame f = pattern(width, height, 0);
    std::fill(f.rgb.begin(), f.rgb.end(), rgb);
    return f;
}

// What a window of window_width x window_height should show: picture at two
// screen pixels per VGA pixel, from left, top.
using Expected = std::function<std::uint32_t(int x, int y)>;

Expected doubled(const pc::Frame& f, int left, int top)
{
    return [&f, left, top](int x, int y) {
        const int px = (x - left) / 2;
        const int py = (y - top) / 2;
        if (x < left || y < top || px >= f.width || py >= f.height) {
            return BLACK;
        }
        return f.rgb[static_cast<std::size_t>(py * f.width + px)];
    };
}

std::string first_difference(const Picture& p, int width, int height, const Expected& expected)
{
    if (p.width != width || p.height != height) {
        return "window is " + std::to_string(p.width) + " x " + std::to_string(p.height);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (p.at(x, y) != expected(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: %06X, expected %06X", x, y, p.at(x, y), expected(x, y));
                return text;
            }
        }
    }
    return {};
}

// The presenter's SDL window, which lives in this process.
SDL_Window* sdl_window()
{
    constexpr Uint32 FEW_WINDOW_IDS = 16;
    for (Uint32 id = 1; id <= FEW_WINDOW_IDS; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id); w != nullptr) {
            return w;
        }
    }
    return nullptr;
}

class WindowPresenter : public testing::Test {
protected:
    void SetUp() override { open(); }

    void open(int depth_bits = 24)
    {
        xvfb_ = std::make_unique<ravik_test::Xvfb>(depth_bits);
        if (!xvfb_->running()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        presenter_ = pc::open_window_presenter();
        ASSERT_NE(presenter_, nullptr);
        client_ = std::make_unique<ravik_test::XClient>(xvfb_->display());
        ASSERT_TRUE(client_->connected());
        window_ = client_->find_window("ravik", 10s);
        ASSERT_NE(window_, 0u);
    }

    void TearDown() override
    {
        if (presenter_) {
            presenter_->restore();
        }
        ::unsetenv("SDL_RENDER_DRIVER");
    }

    // Lets the presenter handle its events until the window shows what is
    // expected (drawing is asynchronous in the X server); the difference
    // that remains when it never does.
    std::string settle(int width, int height, const Expected& expected)
    {
        std::string difference;
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        do {
            presenter_->wait(clock_, clock_.now() + 20ms);
            difference = first_difference(client_->grab(window_), width, height, expected);
        } while (!difference.empty() && std::chrono::steady_clock::now() < give_up);
        return difference;
    }

    // The codes the presenter hands over until count of them arrived (or time is
    // up), and any that follow soon after.
    std::vector<int> read_keys(std::size_t count)
    {
        std::vector<int> codes;
        auto give_up = std::chrono::steady_clock::now() + 10s;
        bool lingering = false;
        for (;;) {
            if (codes.size() >= count && !lingering) {
                lingering = true;
                give_up = std::chrono::steady_clock::now() + 200ms;
            }
            if (std::chrono::steady_clock::now() >= give_up) {
                break;
            }
            presenter_->take_keys(keys_);
            if (auto code = keys_.next()) {
                codes.push_back(*code);
            } else {
                presenter_->wait(clock_, clock_.now() + 10ms);
            }
        }
        return codes;
    }

    std::unique_ptr<ravik_test::Xvfb> xvfb_;
    pc::RealClock clock_;
    std::unique_ptr<pc::Presenter> presenter_;
    pc::KeyBuffer keys_;
    std::unique_ptr<ravik_test::XClient> client_;
    Window window_ = 0;
};

enum class Drawing { window_surface, opengl_renderer };

void PrintTo(Drawing d, std::ostream* out) { *out << (d == Drawing::window_surface ? "window surface" : "OpenGL"); }

std::string drawing_name(const testing::TestParamInfo<Drawing>& info)
{
    return info.param == Drawing::window_surface ? "WindowSurface" : "OpenGlRenderer";
}

// The pictures, drawn each way.
class WindowPicture : public WindowPresenter, public testing::WithParamInterface<Drawing> {
protected:
    void SetUp() override
    {
        if (GetParam() == Drawing::opengl_renderer) {
            ::setenv("SDL_RENDER_DRIVER", "opengl", 1);
        }
        ASSERT_NO_FATAL_FAILURE(open());
        if (IsSkipped()) {
            return;
        }
        SDL_Window* window = sdl_window();
        ASSERT_NE(window, nullptr);
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        if (GetParam() == Drawing::window_surface) {
            // Nor does the window keep the OpenGL visual of a renderer tried.
            ASSERT_EQ(renderer, nullptr);
            ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u);
            return;
        }
        SDL_RendererInfo info{};
        if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
            std::string(info.name).rfind("opengl", 0) != 0) {
            GTEST_SKIP() << "no OpenGL on this X server";
        }
    }
};

INSTANTIATE_TEST_SUITE_P(EachWay, WindowPicture, testing::Values(Drawing::window_surface, Drawing::opengl_renderer),
                         drawing_name);

TEST_P(WindowPicture, ShowsModeTwelveTwiceItsSizeWithEveryPixelASharpBlock)
{
    const pc::Frame frame = pattern(640, 480, 0);
    presenter_->present(frame);
    EXPECT_EQ(settle(1280, 960, doubled(frame, 0, 0)), "");
}

TEST_P(WindowPicture, UploadsTheMarkedRowsAndOnlyThose)
{
    const pc::Frame first = pattern(640, 480, 0);
    presenter_->present(first);
    ASSERT_EQ(settle(1280, 960, doubled(first, 0, 0)), "");

    // Rows 100-109 and the last one change and say so.  Row 300 changes
    // without saying so: still showing the old row proves that the presenter
    // reads no more than it was told to.
    const pc::Frame changed = pattern(640, 480, 5);
    pc::Frame next = first;
    std::fill(next.row_changed.begin(), next.row_changed.end(), 0);
    pc::Frame shown = first;
    for (int row : {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 479, 300}) {
        std::copy_n(changed.rgb.begin() + row * 640, 640, next.rgb.begin() + row * 640);
        if (row != 300) {
            next.row_changed[static_cast<std::size_t>(row)] = 1;
            std::copy_n(changed.rgb.begin() + row * 640, 640, shown.rgb.begin() + row * 640);
        }
    }
    presenter_->present(next);
    EXPECT_EQ(settle(1280, 960, doubled(shown, 0, 0)), "");
}

TEST_P(WindowPicture, KeepsTheFourByThreeCentredWhenResized)
{
    const pc::Frame frame = pattern(640, 480, 0);
    presenter_->present(frame);
    client_->resize(window_, 1600, 960);
    EXPECT_EQ(settle(1600, 960, doubled(frame, 160, 0)), "");
    client_->resize(window_, 1280, 1200);
    EXPECT_EQ(settle(1280, 1200, doubled(frame, 0, 120)), "");
}

TEST_P(WindowPicture, ShowsTextModeStretchedToFourByThreeAsAMonitorDoes)
{
    constexpr std::uint32_t TEXT_BLUE = 0x0000AA;
    presenter_->present(pattern(640, 480, 0));
    client_->resize(window_, 1600, 960);
    // 720 x 400 fills the same 1280 x 960 as 640 x 480 did, not 1600 x 889.
    presenter_->present(solid(720, 400, TEXT_BLUE));
    EXPECT_EQ(settle(1600, 960, [](int x, int) { return x >= 160 && x < 1440 ? TEXT_BLUE : BLACK; }), "");
}

TEST_P(WindowPicture, DrawsWhatAnotherWindowUncoveredDuringALongWait)
{
    const pc::Frame first = pattern(640, 480, 0);
    presenter_->present(first);
    ASSERT_EQ(settle(1280, 960, doubled(first, 0, 0)), "");
    // Some rows change before the window is covered, and are shown.
    const pc::Frame shown = present_band(*presenter_, first);
    ASSERT_EQ(settle(1280, 960, doubled(shown, 0, 0)), "");

    // X keeps nothing of a covered window here: the cover's white stays
    // until the presenter draws again.
    ASSERT_NE(first_difference(client_->cover_and_uncover(window_), 1280, 960, doubled(shown, 0, 0)), "");
    EXPECT_EQ(settle(1280, 960, doubled(shown, 0, 0)), "");
}

TEST_F(WindowPresenter, KeysArriveAsDosConsoleCodesOncePerCall)
{
    if (!ravik_test::xdotool(xvfb_->display(), {"windowfocus", "--sync", std::to_string(window_)})) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    // Alt+Enter is the window's, and neither Ctrl+C nor Alt+X arrives twice
    // (once from the key, once from its text).
    ASSERT_TRUE(ravik_test::xdotool(xvfb_->display(), {"key", "--delay", "20", "x", "ctrl+c", "Return", "F1", "alt+x",
                                                       "alt+Return", "Up", "shift+a", "BackSpace"}));
    const std::vector<int> expected{'x', 0x03, 0x0D, 0x00, 0x3B, 0x00, 0x2D, 0x00, 0x48, 'A', 0x08};
    EXPECT_EQ(read_keys(expected.size()), expected);

    // An input method's text, as SDL hands it over, arrives in CP932.
    SDL_Event typed{};
    typed.text.type = SDL_TEXTINPUT;
    std::strcpy(typed.text.text, "テスト");
    ASSERT_EQ(SDL_PushEvent(&typed), 1);
    EXPECT_EQ(read_keys(6), (std::vector<int>{0x83, 0x65, 0x83, 0x58, 0x83, 0x67}));
}

// A key held down repeats; Ctrl+C held down is still pressed once, and
// only a second press ends the program.
TEST_F(WindowPresenter, ACtrlCHeldDownIsPressedOnce)
{
    const auto ctrl_c = [](Uint8 repeat) {
        SDL_Event down{};
        down.key.type = SDL_KEYDOWN;
        down.key.state = SDL_PRESSED;
        down.key.repeat = repeat;
        down.key.keysym = SDL_Keysym{SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, 0};
        return down;
    };
    for (Uint8 repeat : {0, 1, 1}) {
        SDL_Event down = ctrl_c(repeat);
        ASSERT_EQ(SDL_PushEvent(&down), 1);
    }
    EXPECT_EQ(read_keys(3), (std::vector<int>{0x03, 0x03, 0x03}));
    EXPECT_EQ(keys_.ctrl_c_presses(), 1);

    SDL_Event again = ctrl_c(0);
    ASSERT_EQ(SDL_PushEvent(&again), 1);
    EXPECT_EQ(read_keys(1), (std::vector<int>{0x03}));
    EXPECT_TRUE(keys_.second_ctrl_c());
}

TEST_F(WindowPresenter, CloseButtonEndsALongWaitAtOnce)
{
    presenter_->present(pattern(640, 480, 0));
    EXPECT_FALSE(presenter_->quit_requested());
    client_->ask_to_close(window_);
    const auto started = std::chrono::steady_clock::now();
    presenter_->wait(clock_, clock_.now() + 600s);
    EXPECT_TRUE(presenter_->quit_requested());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
}

// The PC's side of the presenter while the X server answers nobody: the
// window's thread is stuck in it, drawing.
class WindowOnABusyServer : public WindowPresenter {
protected:
    // Runs calls on the PC's side, and resumes the server once they returned
    // or patience ran out; false for the latter.
    bool return_while_paused(const std::function<void()>& calls)
    {
        constexpr auto PATIENCE = 10s;
        auto done = std::async(std::launch::async, calls);
        const bool returned = done.wait_for(PATIENCE) == std::future_status::ready;
        xvfb_->resume();
        return returned;
    }
};

TEST_F(WindowOnABusyServer, PresentsReturnAtOnceAndTheLatestPictureIsShownAfter)
{
    const pc::Frame first = pattern(640, 480, 0);
    presenter_->present(first);
    ASSERT_EQ(settle(1280, 960, doubled(first, 0, 0)), "");

    // Changes rows [first_row, end_row) of picture to those of seed's
    // pattern, marking those alone.
    pc::Frame picture = first;
    const auto change = [&picture](int first_row, int end_row, int seed) {
        const pc::Frame changed = pattern(640, 480, seed);
        std::fill(picture.row_changed.begin(), picture.row_changed.end(), 0);
        for (int row = first_row; row < end_row; ++row) {
            std::copy_n(changed.rgb.begin() + row * 640, 640, picture.rgb.begin() + row * 640);
            picture.row_changed[static_cast<std::size_t>(row)] = 1;
        }
    };
    xvfb_->pause();
    const bool returned = return_while_paused([&] {
        change(0, 480, 1);
        presenter_->present(picture);
        // The window's thread takes that picture and gets stuck in the
        // server sending it.
        ASSERT_TRUE(ravik_test::eventually(ravik_test::a_thread_polls_without_limit, 10s));
        // The burst the window's thread finds afterwards: a new size and
        // back, then rows of their own in each frame.
        presenter_->present(solid(720, 400, COLORS[1]));
        change(0, 480, 2);
        std::fill(picture.row_changed.begin(), picture.row_changed.end(), 1);
        presenter_->present(picture);
        change(200, 210, 3);
        presenter_->present(picture);
        change(100, 105, 4);
        presenter_->present(picture);
        presenter_->take_keys(keys_);
        presenter_->wait(clock_, clock_.now() + 50ms);
    });
    ASSERT_TRUE(returned) << "the PC waited for the X server";
    EXPECT_EQ(settle(1280, 960, doubled(picture, 0, 0)), "");
}

TEST_F(WindowOnABusyServer, RestoreClosesTheWindowWithPicturesNotDrawnYet)
{
    presenter_->present(pattern(640, 480, 0));
    xvfb_->pause();
    presenter_->present(pattern(640, 480, 1));
    // The window's thread gets stuck sending that one; this one waits.
    ASSERT_TRUE(ravik_test::eventually(ravik_test::a_thread_polls_without_limit, 10s));
    presenter_->present(pattern(640, 480, 2));
    // Restore waits for the window's thread to end.
    std::atomic<pid_t> restoring{0};
    auto restored = std::async(std::launch::async, [this, &restoring] {
        restoring = ::gettid();
        presenter_->restore();
    });
    EXPECT_TRUE(ravik_test::eventually(
        [&restoring] { return restoring != 0 && ravik_test::waiting_in(restoring) == SYS_futex; }, 10s));
    xvfb_->resume();
    ASSERT_EQ(restored.wait_for(10s), std::future_status::ready) << "restore never came back";
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (client_->find_window("ravik", 0ms) != 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(client_->find_window("ravik", 0ms), 0u);
}

// A surface of another pixel format than the picture's: SDL converts the
// scaled pixels, and the bars stay black.
class WindowOnSixteenBits : public WindowPresenter {
protected:
    void SetUp() override { open(16); }
};

TEST_F(WindowOnSixteenBits, ShowsThePictureInTheScreensColors)
{
    constexpr std::uint32_t RGB565_BITS = 0xF8FCF8;
    const pc::Frame first = pattern(640, 480, 0);
    presenter_->present(first);
    client_->resize(window_, 1280, 1200);
    const auto in_565 = [](const Expected& exact) {
        return [exact](int x, int y) { return exact(x, y) & RGB565_BITS; };
    };
    ASSERT_EQ(settle(1280, 1200, in_565(doubled(first, 0, 120))), "");
    // Changed rows alone, in the middle of the picture.
    const pc::Frame shown = present_band(*presenter_, first);
    EXPECT_EQ(settle(1280, 1200, in_565(doubled(shown, 0, 120))), "");
}

TEST(WindowPresenterWithoutDisplay, OpensNothing)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(pc::open_window_presenter(), nullptr);
}

// tmux and ssh keep a DISPLAY after its X server has gone.  SDL would then
// open a window nobody sees on a driver of its own; the presenter declines, says
// why, and the terminal shows the picture instead.
TEST(WindowPresenterWithoutDisplay, OpensNothingWhenTheDesktopNamedIsGone)
{
    const std::string gone = ravik_test::display_without_server();
    const std::string no_x_server = "no X server answers on DISPLAY=" + gone;
    struct Case {
        const char* display;
        const char* wayland_display;
        const char* video_driver;
        std::string why;
    };
    const Case cases[] = {
        {gone.c_str(), nullptr, nullptr, no_x_server},
        {nullptr, "nope", nullptr, "no Wayland compositor answers on WAYLAND_DISPLAY=nope"},
        {gone.c_str(), "nope", nullptr,
         "neither an X server on DISPLAY=" + gone + " nor a Wayland compositor on WAYLAND_DISPLAY=nope answers"},
        {gone.c_str(), nullptr, "offscreen", "SDL_VIDEODRIVER=offscreen shows no window"},
        {gone.c_str(), nullptr, "dummy", "SDL_VIDEODRIVER=dummy shows no window"},
        {gone.c_str(), nullptr, "nosuchdriver", no_x_server + " (SDL_VIDEODRIVER=nosuchdriver)"},
    };
    const auto set = [](const char* name, const char* value) {
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    };
    // Where a Wayland socket given by name is looked for.
    const char* runtime_dir_before = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtime_dir_kept = runtime_dir_before != nullptr ? runtime_dir_before : "";
    const ravik_test::TempFolder runtime("runtime");
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    for (const Case& c : cases) {
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland_display);
        set("SDL_VIDEODRIVER", c.video_driver);
        std::string why_not;
        EXPECT_EQ(pc::open_window_presenter_on(pc::named_desktops(), why_not), nullptr) << c.why;
        EXPECT_EQ(why_not, c.why);
    }
    ::unsetenv("SDL_VIDEODRIVER");
    set("XDG_RUNTIME_DIR", runtime_dir_before != nullptr ? runtime_dir_kept.c_str() : nullptr);
}

}  // namespace
