// The window surface drawing on a private X server, driven from this
// thread: a window made larger than SDL can hold a surface for is not drawn
// into (SDL would work out a negative allocation, or one too small for the
// surface it then describes), and is drawn again once it is smaller.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "pc/presenter/window/surface_drawing.h"
#include "tests/support/x_display.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t GREEN = 0x00AA00;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// Lets SDL take the X server's events until the window has that size.
bool resized(SDL_Window* window, int width, int height)
{
    SDL_SetWindowSize(window, width, height);
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    int w = 0;
    int h = 0;
    do {
        SDL_PumpEvents();
        SDL_GetWindowSizeInPixels(window, &w, &h);
        if (w == width && h == height) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < give_up);
    return false;
}

TEST(SurfaceDrawing, AWindowTooLargeForASurfaceIsLeftAloneUntilItIsSmallerAgain)
{
    ravik_test::Xvfb xvfb;
    if (!xvfb.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        std::unique_ptr<SDL_Window, WindowDeleter> window(
            SDL_CreateWindow("ravik", 0, 0, 640, 480, SDL_WINDOW_RESIZABLE));
        ASSERT_NE(window, nullptr) << SDL_GetError();
        std::unique_ptr<pc::window::Drawing> drawing = pc::window::open_surface_drawing(window.get());
        ASSERT_NE(drawing, nullptr);
        pc::window::Picture picture{.width = 640, .height = 480, .rgb = std::vector<std::uint32_t>(640 * 480, GREEN)};
        drawing->show_all(picture);

        // 4,096,000,000 bytes of surface, which SDL's int makes negative;
        // 4,295,098,368, which it wraps to 131,072.
        for (const auto& [width, height] : {std::pair{32000, 32000}, std::pair{32768, 32769}}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            ASSERT_TRUE(resized(window.get(), width, height));
            drawing->show_all(picture);
            drawing->update_rows(picture, 0, 16);
            drawing->show_updates(picture);
            drawing->show_exposed(picture);
        }

        ASSERT_TRUE(resized(window.get(), 640, 480));
        drawing->show_all(picture);
        ravik_test::XClient client(xvfb.display());
        ASSERT_TRUE(client.connected());
        const Window shown = client.find_window("ravik", 10s);
        ASSERT_NE(shown, 0u);
        const ravik_test::Picture seen = client.grab(shown);
        ASSERT_EQ(seen.width, 640);
        ASSERT_EQ(seen.height, 480);
        EXPECT_EQ(seen.at(0, 0), GREEN);
        EXPECT_EQ(seen.at(639, 479), GREEN);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace
