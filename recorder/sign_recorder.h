// The unchanged sign on an emulated PC whose clock is virtual and whose
// monitor records instead of showing: every pause of the sign is one column
// step, and the picture at that pause is the screen after the step.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/kernel/command_line.h"
#include "pc/pc.h"
#include "pc/vga/frame.h"
#include "pc/vga/scanout.h"
#include "pc/vga/vga.h"

namespace recorder {

// The most column steps a recording runs: what ravik-capture's --start,
// --steps and --frames and the page's steps= take at most.
constexpr long MOST_STEPS = 1'000'000;

// The screen after a number of column steps: step 0 is the panel as the
// sign drew it at start-up, before the first step.
class Step {
public:
    // The screen is in scanout's frame once vga scans it out; with no vga it
    // is there already.
    Step(long number, std::uint32_t pause_us, int glyphs, const pc::Vga* vga, pc::Scanout& scanout)
        : number(number), pause_us(pause_us), glyphs(glyphs), vga_(vga), scanout_(&scanout)
    {
    }

    long number;
    // The pause the sign takes after this step (INT 15h AH=86h); for step 0
    // the pause of step 1.
    std::uint32_t pause_us;
    // How many characters the sign asked the font service for.
    int glyphs;

    // Its color numbers, palette, and the rows changed since the last step
    // whose frame was looked at (or step 0); no RGB (wants_rgb is false).
    // Scanned out at the first look, so that a step passed over costs no
    // scanout.
    const pc::Frame& frame() const
    {
        if (vga_ != nullptr) {
            vga_->scanout(*scanout_);
            vga_ = nullptr;
        }
        return scanout_->frame();
    }

private:
    mutable const pc::Vga* vga_;
    pc::Scanout* scanout_;
};

class SignRecorder {
public:
    SignRecorder(pc::FontService font, pc::CommandLine command_line);

    // Powers the PC on and runs the sign from its start, calling observer
    // with each step, from step 0, until it returns false.
    // Returns false when the sign ended first (the last step the observer
    // saw is then the last the sign took).
    bool run(const std::function<bool(const Step&)>& observer);

private:
    pc::FontService font_;
    pc::CommandLine command_line_;
};

}  // namespace recorder
