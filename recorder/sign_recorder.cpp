#include "recorder/sign_recorder.h"

#include <memory>

#include "pc/clock/clock.h"
#include "pc/kernel/program.h"
#include "pc/presenter/headless_presenter.h"

namespace recorder {

SignRecorder::SignRecorder(pc::FontService font, pc::CommandLine command_line)
    : font_(std::move(font)), command_line_(std::move(command_line))
{
}

bool SignRecorder::run(const std::function<bool(const Step&)>& observer)
{
    pc::VirtualClock clock;
    // The pictures are made from the color numbers and the palette alone:
    // the scanouts leave RGB out, as they do for the terminal.
    pc::Scanout scanout;
    scanout.set_wants_rgb(false);
    bool panel_drawn = false;
    long steps = 0;
    int glyphs = 0;

    pc::Pc pc(pc::Pc::Devices{
        .clock = &clock,
        // The sign fills its glyph table right after drawing the panel: the
        // first font request is the moment of step 0.
        .font =
            [&](std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) {
                if (!panel_drawn) {
                    pc::plugged_in().vga().scanout(scanout);
                    panel_drawn = true;
                }
                ++glyphs;
                return font_ && font_(code, width, height, destination);
            },
        .console = nullptr,
        // No keyboard: the sign never sees a key, so it scrolls until the
        // recorder has what it needs.
        .attach_presenter = [] { return std::make_unique<pc::HeadlessPresenter>(); },
    });
    bool enough = false;
    const auto look = [&](const Step& step) {
        if (!observer(step)) {
            enough = true;
            pc.switch_off();
        }
    };
    pc.watch_waits([&](std::uint32_t microseconds) {
        if (steps == 0) {
            look(Step(0, microseconds, glyphs, panel_drawn ? nullptr : &pc.vga(), scanout));
            // A text without characters asks for no pattern: the panel
            // stands as drawn and the sign only idles, its last step taken.
            if (glyphs == 0) {
                pc.switch_off();
            }
        }
        ++steps;
        look(Step(steps, microseconds, glyphs, &pc.vga(), scanout));
    });

    pc::run_program(pc, command_line_);
    return enough;
}

}  // namespace recorder
