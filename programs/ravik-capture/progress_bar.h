// A progress bar on standard error, for a capture that takes more than a
// moment: drawn only on a terminal, first after a third of a second, at most
// ten times a second, and wiped at the end.
#pragma once

#include <chrono>

namespace capture {

class ProgressBar {
public:
    // total: the steps the whole capture runs.
    ProgressBar(bool wanted, long total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void step()
    {
        ++done_;
        if (enabled_ && (done_ & 0xFF) == 0) {
            maybe_draw();
        }
    }

private:
    void maybe_draw();

    bool enabled_;
    bool drawn_ = false;
    long total_;
    long done_ = 0;
    std::chrono::steady_clock::time_point next_draw_;
};

}  // namespace capture
