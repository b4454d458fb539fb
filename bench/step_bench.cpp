// Figures for the hot paths: one column step of the sign through the VGA
// model, one scanout of the picture, the headless step rate of the whole
// program at /w0, and how closely a step keeps the pause it asks for,
// headless, in a window and on the terminal (run that one in a terminal:
// bench/whole_process.sh does, in tmux).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bench/column_step.h"
#include "glyphs/glyph_table.h"
#include "machine/services.h"
#include "panel/led_panel.h"
#include "pc/clock/clock.h"
#include "pc/kernel/program.h"
#include "pc/pc.h"
#include "pc/presenter/headless_presenter.h"
#include "pc/presenter/terminal/cell_picture.h"
#include "pc/presenter/terminal/color.h"
#include "pc/presenter/terminal/screen_encoder.h"
#include "pc/presenter/terminal/terminal_presenter.h"
#include "pc/vga/scanout.h"
#ifdef RAVIK_WINDOW
#include "pc/presenter/window/window_presenter.h"
#endif

namespace {

using bench::checker_font;
using bench::column_step;

std::unique_ptr<pc::Pc> make_pc(pc::Clock& clock, std::function<std::unique_ptr<pc::Presenter>()> presenter)
{
    auto pc = std::make_unique<pc::Pc>(pc::Pc::Devices{
        .clock = &clock,
        .font = checker_font,
        .console = nullptr,
        .attach_presenter = std::move(presenter),
    });
    pc::plug_in(pc.get());
    pc::load_program();
    return pc;
}

// The sign's state after its start-up: mode 12h, the panel drawn, one
// glyph loaded; no screen.
std::unique_ptr<pc::Pc> panel_pc(pc::Clock& clock)
{
    auto pc = make_pc(clock, [] { return std::make_unique<pc::HeadlessPresenter>(); });
    set_video_mode(VIDEO_MODE_PANEL);
    init_panel();
    load_glyphs("\x82\xA0", GLYPH_COLUMNS, GLYPH_ROWS);
    return pc;
}

void BM_ColumnStep(benchmark::State& state)
{
    pc::VirtualClock clock;
    auto pc = panel_pc(clock);
    std::uint8_t column = 0;
    for (auto _ : state) {
        column_step(column);
    }
}
BENCHMARK(BM_ColumnStep)->Unit(benchmark::kMicrosecond);

void BM_Scanout(benchmark::State& state)
{
    pc::VirtualClock clock;
    auto pc = panel_pc(clock);
    pc::Scanout scanout;
    for (auto _ : state) {
        // A changed picture each time: the scanout cannot skip its work.
        draw_led(static_cast<std::uint8_t>(state.iterations() % PANEL_COLUMNS), 3, state.iterations() % 2);
        pc->vga().scanout(scanout);
        benchmark::DoNotOptimize(scanout.frame().rgb.data());
    }
}
BENCHMARK(BM_Scanout)->Unit(benchmark::kMicrosecond);

// The scanout after a column step, as a presenter that presents every step does
// it: each LED that differs from its right neighbour changes.  With RGB (1)
// as the window asks, without (0) as the terminal does.
void BM_ScanoutOfAStep(benchmark::State& state)
{
    pc::VirtualClock clock;
    auto pc = panel_pc(clock);
    pc::Scanout scanout;
    scanout.set_wants_rgb(state.range(0) != 0);
    pc->vga().scanout(scanout);
    std::uint8_t column = 0;
    for (auto _ : state) {
        state.PauseTiming();
        column_step(column);
        state.ResumeTiming();
        pc->vga().scanout(scanout);
        benchmark::DoNotOptimize(scanout.frame().colors.data());
    }
}
BENCHMARK(BM_ScanoutOfAStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One terminal frame: the changed rows of a scanout reduced to cells and
// encoded for a terminal of the size given in 24-bit color, one column step
// apart.  80 x 25 shows the panel in half blocks, 160 x 24 in dots, 240 x 70
// in dots of 3 x 3 half blocks.
void BM_TerminalFrameEncode(benchmark::State& state)
{
    const auto columns = static_cast<int>(state.range(0));
    const auto rows = static_cast<int>(state.range(1));
    pc::VirtualClock clock;
    auto pc = panel_pc(clock);
    pc::terminal::ColorReducer colors(pc::terminal::ColorDepth::truecolor);
    pc::terminal::CellPicture picture(pc::terminal::DOT_MATRIX_LOOK);
    pc::terminal::ScreenEncoder encoder(colors);
    encoder.resize(columns, rows);
    picture.fit(columns, rows);
    pc::Scanout scanout;
    scanout.set_wants_rgb(false);  // as the terminal host asks
    std::string out;
    pc->vga().scanout(scanout);
    picture.update(scanout.frame(), colors);
    encoder.encode(picture, out);
    std::size_t bytes = 0;
    std::uint8_t column = 0;
    for (auto _ : state) {
        state.PauseTiming();
        column_step(column);
        pc->vga().scanout(scanout);
        out.clear();
        state.ResumeTiming();
        picture.update(scanout.frame(), colors);
        encoder.encode(picture, out);
        bytes += out.size();
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TerminalFrameEncode)->Args({80, 25})->Args({160, 24})->Args({240, 70})->Unit(benchmark::kMicrosecond);

// A monitor (none, a window or the terminal) with the benchmark's own keys
// in front of it: every call goes to the monitor, so the PC scans out and
// presents as it would for that monitor alone; a benchmark presenter overrides
// read_key, and drops the keys typed on the monitor, still taking them so
// that the monitor handles its events at every poll.
class ForwardingPresenter : public pc::Presenter {
public:
    explicit ForwardingPresenter(std::unique_ptr<pc::Presenter> monitor) : monitor_(std::move(monitor)) {}
    void present(const pc::Frame& frame) override { monitor_->present(frame); }
    void wait(pc::Clock& clock, pc::Clock::duration deadline) override { monitor_->wait(clock, deadline); }
    void take_keys(pc::KeyBuffer& keys) override { monitor_->take_keys(keys); }
    std::optional<std::uint8_t> read_key() override { return monitor_->read_key(); }
    bool has_screen() const override { return monitor_->has_screen(); }
    bool reads_rgb() const override { return monitor_->reads_rgb(); }
    pc::Clock::duration frame_interval() const override { return monitor_->frame_interval(); }
    bool quit_requested() const override { return monitor_->quit_requested(); }
    void restore() override { monitor_->restore(); }

private:
    std::unique_ptr<pc::Presenter> monitor_;
};

// The program at /wN for a while of real time: the console polls, one
// after each glyph of 16 steps, time the steps.  The period is measured
// from the first poll to the last, so start-up does not count.
class PeriodPresenter final : public ForwardingPresenter {
public:
    PeriodPresenter(std::unique_ptr<pc::Presenter> monitor, pc::Clock& clock, pc::Clock::duration run_for)
        : ForwardingPresenter(std::move(monitor)), clock_(clock), run_for_(run_for)
    {
    }
    void take_keys(pc::KeyBuffer&) override
    {
        pc::KeyBuffer typed_on_monitor;
        ForwardingPresenter::take_keys(typed_on_monitor);
    }
    std::optional<std::uint8_t> read_key() override
    {
        ForwardingPresenter::read_key();
        const pc::Clock::duration now = clock_.now();
        if (polls_++ == 0) {
            first_ = now;
        }
        last_ = now;
        return now - first_ >= run_for_ ? std::optional<std::uint8_t>('x') : std::nullopt;
    }
    double period_us() const
    {
        return std::chrono::duration<double, std::micro>(last_ - first_).count() /
               static_cast<double>((polls_ - 1) * GLYPH_COLUMNS);
    }

private:
    pc::Clock& clock_;
    pc::Clock::duration run_for_;
    pc::Clock::duration first_{0};
    pc::Clock::duration last_{0};
    long polls_ = 0;
};

// The mean step period in microseconds of the program showing text (in
// CP932) at /w delay_us for run_for, its monitor the presenter given (none, a
// window or the terminal); nothing when there is no such monitor here.
std::optional<double> step_period_us(const char* text, std::uint32_t delay_us, pc::Clock::duration run_for,
                                     const std::function<std::unique_ptr<pc::Presenter>()>& monitor)
{
    auto screen = monitor();
    if (!screen) {
        return std::nullopt;
    }
    pc::RealClock clock;
    PeriodPresenter* period = nullptr;
    auto pc = make_pc(clock, [&] {
        auto presenter = std::make_unique<PeriodPresenter>(std::move(screen), clock, run_for);
        period = presenter.get();
        return presenter;
    });
    pc::run_program(*pc, pc::CommandLine({"RAVIK.EXE", text, "/w" + std::to_string(delay_us)}));
    return period->period_us();
}

// The step rate at /w0 over a second, to show what presenting costs the
// sign.
void step_rate(benchmark::State& state, const std::function<std::unique_ptr<pc::Presenter>()>& monitor)
{
    for (auto _ : state) {
        const std::optional<double> period = step_period_us("\x82\xA0\x82\xA2", 0, std::chrono::seconds(1), monitor);
        if (!period) {
            state.SkipWithError("no window: set DISPLAY (an Xvfb will do)");
            return;
        }
        state.counters["steps_per_s"] = 1e6 / *period;
    }
}

void BM_StepRateHeadless(benchmark::State& state)
{
    step_rate(state, [] { return std::make_unique<pc::HeadlessPresenter>(); });
}
BENCHMARK(BM_StepRateHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef RAVIK_WINDOW
void BM_StepRateInWindow(benchmark::State& state) { step_rate(state, pc::open_window_presenter); }
BENCHMARK(BM_StepRateInWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

// How closely a step keeps the pause it asks for.
void step_period(benchmark::State& state, const std::function<std::unique_ptr<pc::Presenter>()>& monitor)
{
    const auto delay_us = static_cast<std::uint32_t>(state.range(0));
    const auto run_for = std::chrono::seconds(state.range(1));
    for (auto _ : state) {
        const std::optional<double> period =
            step_period_us("\x93\x64\x8C\xF5\x8C\x66\x8E\xA6\x94\xC2", delay_us, run_for, monitor);
        if (!period) {
            state.SkipWithError("no screen of this kind here");
            return;
        }
        state.counters["period_us"] = *period;
        state.counters["off_percent"] = 100.0 * (*period - delay_us) / delay_us;
    }
}

void BM_StepPeriodHeadless(benchmark::State& state)
{
    step_period(state, [] { return std::make_unique<pc::HeadlessPresenter>(); });
}
BENCHMARK(BM_StepPeriodHeadless)->Args({20000, 10})->Args({1000, 2})->Iterations(1)->Unit(benchmark::kSecond);

#ifdef RAVIK_WINDOW
void BM_StepPeriodInWindow(benchmark::State& state) { step_period(state, pc::open_window_presenter); }
BENCHMARK(BM_StepPeriodInWindow)->Args({20000, 10})->Args({1000, 2})->Iterations(1)->Unit(benchmark::kSecond);
#endif

void BM_StepPeriodOnTerminal(benchmark::State& state)
{
    step_period(state, []() -> std::unique_ptr<pc::Presenter> {
        return ::isatty(STDOUT_FILENO) != 0 ? pc::make_terminal_presenter(pc::terminal::DOT_MATRIX_LOOK) : nullptr;
    });
}
BENCHMARK(BM_StepPeriodOnTerminal)->Args({20000, 10})->Args({1000, 2})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
