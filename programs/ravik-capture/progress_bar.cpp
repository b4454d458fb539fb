#include "programs/ravik-capture/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace capture {

namespace {

constexpr auto FIRST_DRAW = std::chrono::milliseconds(300);
constexpr auto REDRAW = std::chrono::milliseconds(100);
constexpr int BAR_CELLS = 40;

}  // namespace

ProgressBar::ProgressBar(bool wanted, long total)
    : enabled_(wanted && total > 0 && isatty(STDERR_FILENO)), total_(total),
      next_draw_(std::chrono::steady_clock::now() + FIRST_DRAW)
{
}

ProgressBar::~ProgressBar()
{
    if (drawn_) {
        std::fputs("\r\033[K", stderr);
    }
}

void ProgressBar::maybe_draw()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < next_draw_) {
        return;
    }
    next_draw_ = now + REDRAW;
    const long done = std::min(done_, total_);
    const int cells = static_cast<int>(done * BAR_CELLS / total_);
    std::string bar(static_cast<std::size_t>(cells), '#');
    bar.append(static_cast<std::size_t>(BAR_CELLS - cells), '.');
    std::fprintf(stderr, "\rravik-capture [%s] %3ld%%", bar.c_str(), done * 100 / total_);
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace capture
