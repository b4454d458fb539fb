// Figures for the nearest-neighbour scaler: a whole 640 x 480 picture into
// the window's surface at twice its size, at three times and at a size that
// is no whole multiple; SDL_BlitScaled on the same, for comparison, with
// the pixels it puts off the centre; and the widening of ravik-capture's
// rows of color numbers, the panel at scale 2 and 3.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pc/presenter/nearest_scale.h"
#include "programs/ravik-capture/scaled_rows.h"
#ifdef RAVIK_WINDOW
#include <SDL2/SDL_surface.h>
#endif

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
// What ravik-capture keeps of the screen: the panel's band.
constexpr int PANEL_HEIGHT = 128;

// Every pixel differs from its neighbours.
std::vector<std::uint32_t> picture()
{
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<std::uint32_t>(i * 2654435761U) & 0xFFFFFF;
    }
    return rgb;
}

// A target as SDL's window surfaces are: rows 16-byte aligned.
struct Target {
    explicit Target(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 4)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(pixels.data());
        origin = pixels.data() + (16 - at % 16) % 16 / sizeof(std::uint32_t);
    }
    std::vector<std::uint32_t> pixels;
    std::uint32_t* origin = nullptr;
};

void BM_NearestScaleRgb(benchmark::State& state)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const std::vector<std::uint32_t> source = picture();
    const pc::NearestScale<std::uint32_t> scale(WIDTH, HEIGHT, width, height);
    Target target(width, height);
    for (auto _ : state) {
        scale.scale_rows(source.data(), 0, HEIGHT, target.origin, width);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NearestScaleRgb)->Args({1280, 960})->Args({1920, 1440})->Args({1001, 751})->Unit(benchmark::kMicrosecond);

#ifdef RAVIK_WINDOW
void BM_SdlBlitScaled(benchmark::State& state)
{
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> source = picture();
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        source.data(), WIDTH, HEIGHT, 32, WIDTH * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_Rect all{0, 0, width, height};
        SDL_BlitScaled(from, nullptr, to, &all);
        benchmark::ClobberMemory();
    }
    const pc::NearestScale<std::uint32_t> scale(WIDTH, HEIGHT, width, height);
    std::vector<std::uint32_t> exact(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    scale.scale_rows(source.data(), 0, HEIGHT, exact.data(), width);
    long off_centre = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(to->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * to->pitch);
        for (int x = 0; x < width; ++x) {
            off_centre += row[x] != exact[static_cast<std::size_t>(y) * width + x] ? 1 : 0;
        }
    }
    state.counters["pixels_off_centre"] = static_cast<double>(off_centre);
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
}
BENCHMARK(BM_SdlBlitScaled)->Args({1280, 960})->Args({1920, 1440})->Args({1001, 751})->Unit(benchmark::kMicrosecond);
#endif

void BM_ScaledCaptureRows(benchmark::State& state)
{
    const auto scale = static_cast<int>(state.range(0));
    capture::IndexedPicture panel(WIDTH, PANEL_HEIGHT);
    for (int y = 0; y < PANEL_HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            panel.row(y)[x] = static_cast<std::uint8_t>((x ^ y) & 3);
        }
    }
    for (auto _ : state) {
        capture::ScaledRows rows(panel, capture::Area{0, 0, WIDTH, PANEL_HEIGHT}, scale);
        for (int y = 0; y < rows.height(); ++y) {
            benchmark::DoNotOptimize(rows.row(y));
        }
    }
}
BENCHMARK(BM_ScaledCaptureRows)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
