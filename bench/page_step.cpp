// Figures for the page's hot path in WebAssembly, under node (prints them;
// not a test): one column step of the sign through the VGA model, then with
// the scanout of the panel after it, then with the web monitor's conversion
// of that scanout to the canvas's pixels (best of five rounds each), and the
// whole sign at /w0 on a virtual clock.  Built by the Emscripten build:
// node build-web/bench/page_step.js
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "bench/column_step.h"
#include "glyphs/glyph_table.h"
#include "machine/services.h"
#include "panel/led_panel.h"
#include "pc/clock/clock.h"
#include "pc/kernel/program.h"
#include "pc/pc.h"
#include "pc/presenter/headless_presenter.h"
#include "pc/presenter/web/monitor.h"

namespace {

using bench::checker_font;
using bench::column_step;

using Clock = std::chrono::steady_clock;

// The best of a few rounds: the machine may be busy with other work.
template <typename F>
double ns_each(int times, F&& f)
{
    constexpr int ROUNDS = 5;
    double best = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < times; ++i) {
            f();
        }
        const double each = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / times;
        best = round == 0 || each < best ? each : best;
    }
    return best;
}

}  // namespace

int main()
{
    pc::VirtualClock clock;
    pc::Pc pc(pc::Pc::Devices{
        .clock = &clock,
        .font = checker_font,
        .console = nullptr,
        .attach_presenter = [] { return std::make_unique<pc::HeadlessPresenter>(); },
    });
    pc::plug_in(&pc);
    pc::load_program();
    set_video_mode(VIDEO_MODE_PANEL);
    init_panel();
    load_glyphs("\x82\xA0", GLYPH_COLUMNS, GLYPH_ROWS);

    constexpr int STEPS = 20000;
    std::uint8_t column = 0;
    column_step(column);
    std::printf("one column step: %.1f us\n", ns_each(STEPS, [&] { column_step(column); }) / 1000);

    pc::Frame frame;
    frame.wants_rgb = false;
    pc.vga().scanout(frame);
    const double with_scanout_ns = ns_each(STEPS / 10, [&] {
        column_step(column);
        pc.vga().scanout(frame);
    });
    std::printf("one step and its scanout: %.1f us\n", with_scanout_ns / 1000);
    pc::web::Monitor monitor;
    const double with_canvas_ns = ns_each(STEPS / 10, [&] {
        column_step(column);
        pc.vga().scanout(frame);
        monitor.show(frame);
    });
    std::printf("one step, scanout and canvas pixels: %.1f us\n", with_canvas_ns / 1000);

    // The whole sign, from its start, until it has taken the steps.
    long steps = 0;
    pc::Pc sign(pc::Pc::Devices{
        .clock = &clock,
        .font = checker_font,
        .console = nullptr,
        .attach_presenter = [] { return std::make_unique<pc::HeadlessPresenter>(); },
    });
    sign.watch_waits([&](std::uint32_t) {
        if (++steps == STEPS) {
            sign.switch_off();
        }
    });
    const auto start = Clock::now();
    pc::run_program(sign, pc::CommandLine({"RAVIK.EXE", "\x82\xA0\x82\xA2", "/w0"}));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("the sign at /w0, virtual clock: %.0f steps/s\n", STEPS / seconds);
    return 0;
}
