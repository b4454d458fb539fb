#include "programs/ravik-capture/sign_recorder.h"

#include <memory>

#include "pc/clock.h"
#include "pc/host/null_host.h"
#include "programs/ravik/command_line.h"
#include "programs/ravik/program_main.h"

namespace capture {

namespace {

// Thrown through the sign from its own pause, back to run().
struct Enough {};
// Thrown at the sign's DOS exit (a command line with no text), or when it
// has no steps to take (a text with no characters).
struct SignEnded {};

}  // namespace

SignRecorder::SignRecorder(pc::FontService font, std::vector<std::string> arguments)
    : font_(std::move(font)), arguments_(std::move(arguments))
{
}

bool SignRecorder::run(const std::function<bool(const Step&)>& observer)
{
    pc::VirtualClock clock;
    // The pictures are made from the colour numbers and the palette alone:
    // the scanouts leave RGB out, as they do for the terminal.
    pc::Scanout scanout;
    scanout.set_wants_rgb(false);
    bool panel_drawn = false;
    long steps = 0;
    int glyphs = 0;
    pc::Pc* board = nullptr;

    pc::Pc machine(pc::Pc::Devices{
        .clock = &clock,
        // The sign fills its glyph table right after drawing the panel: the
        // first font request is the moment of step 0.
        .font = [&](std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) {
            if (!panel_drawn) {
                board->vga().scanout(scanout);
                panel_drawn = true;
            }
            ++glyphs;
            return font_ && font_(code, width, height, destination);
        },
        .console = nullptr,
        // No keyboard: the sign never sees a key, so it scrolls until the
        // recorder has what it needs.
        .attach_host = [] { return std::make_unique<pc::NullHost>(); },
        .terminate = [](std::uint8_t) { throw SignEnded{}; },
    });
    machine.watch_waits([&](std::uint32_t microseconds) {
        if (steps == 0) {
            // A text without characters asks for no pattern: the panel
            // stands as drawn and the sign only idles.
            if (!observer(Step(0, microseconds, glyphs, panel_drawn ? nullptr : &machine.vga(), scanout))) {
                throw Enough{};
            }
            if (glyphs == 0) {
                throw SignEnded{};
            }
        }
        ++steps;
        if (!observer(Step(steps, microseconds, glyphs, &machine.vga(), scanout))) {
            throw Enough{};
        }
    });
    board = &machine;
    pc::plug_in(&machine);

    std::vector<std::string> words{"RAVIK.EXE"};
    words.insert(words.end(), arguments_.begin(), arguments_.end());
    pc::CommandLine command_line(std::move(words));
    bool complete = true;
    try {
        program_main(command_line.argc(), command_line.argv());
        complete = false;
    } catch (const Enough&) {
    } catch (const SignEnded&) {
        complete = false;
    }
    pc::plug_in(nullptr);
    return complete;
}

}  // namespace capture
