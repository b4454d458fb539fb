#include "programs/ravik-capture/capture.h"

#include <algorithm>
#include <string>

#include "programs/ravik-capture/frame_timing.h"
#include "programs/ravik-capture/gif_animation.h"
#include "programs/ravik-capture/picture.h"
#include "programs/ravik-capture/png_still.h"
#include "programs/ravik-capture/progress_bar.h"
#include "programs/ravik-capture/webp_animation.h"

namespace capture {

namespace {

// A character is 16 LED columns wide, one column a step.
constexpr long STEPS_PER_GLYPH = 16;
// The panel is 80 LEDs wide, and LED column 79 repeats column 78: from
// step 79 on every LED shows a column of the text, so that the picture
// repeats with each pass.
constexpr long STEPS_TO_FILL_PANEL = 79;

// The panel's 80 x 16 LEDs are cells of 8 x 8 pixels across the screen's
// full width, on scanlines 160 to 287.  A lit dot leaves its cell's last
// scanline and pixel column dark, so the panel is its cells, not the
// pixels that are lit: 640 x 128, even sides that every video encoder
// takes.
constexpr int LED_CELL_PIXELS = 8;
constexpr int PANEL_COLUMNS = 80;
constexpr int PANEL_ROWS = 16;
constexpr int PANEL_TOP_SCANLINE = 160;
constexpr Area PANEL_CELLS{0, PANEL_TOP_SCANLINE, PANEL_COLUMNS* LED_CELL_PIXELS, PANEL_ROWS* LED_CELL_PIXELS};

// Which steps become pictures, and what each frame stands for.
struct Plan {
    long start = 0;
    long frames = 1;
    int steps_per_frame = 1;
    long steps = 1;  // the whole animation's
    std::uint32_t pause_us = 0;

    long step_of(long frame) const { return start + frame * steps_per_frame; }
    long last_step() const { return step_of(frames - 1); }
    // The last frame also stands for the steps that don't fill a whole frame: 160 steps at 3 a
    // frame make 53 frames, and the last covers 160 - 52 * 3 = 4.
    int steps_of(long frame) const
    {
        return frame == frames - 1 ? static_cast<int>(steps - frame * steps_per_frame) : steps_per_frame;
    }
};

// Decided at step 0, when the sign has loaded its text and named its pause.
Plan plan(const Options& o, const recorder::Step& first, bool animation)
{
    const long pass = STEPS_PER_GLYPH * first.glyphs;
    Plan p;
    p.pause_us = first.pause_us;
    const FrameTiming timing(first.pause_us);
    p.steps_per_frame = animation ? timing.steps_per_frame() : 1;
    if (o.start) {
        p.start = *o.start;
    } else if (pass > 0) {
        p.start = (STEPS_TO_FILL_PANEL + pass - 1) / pass * pass;
    }
    if (!animation) {
        p.steps = 1;
    } else if (o.frames) {
        p.steps = *o.frames * p.steps_per_frame;
    } else if (o.steps) {
        p.steps = *o.steps;
    } else if (pass > 0) {
        p.steps = pass;
    } else {
        throw CaptureError("the text has no characters, so nothing scrolls");
    }
    p.frames = std::max(1L, p.steps / p.steps_per_frame);
    if (p.last_step() > recorder::MOST_STEPS) {
        throw CaptureError("the last picture would be the one after step " + std::to_string(p.last_step()) +
                           "; at most " + std::to_string(recorder::MOST_STEPS));
    }
    if (first.glyphs == 0 && p.last_step() > 0) {
        throw CaptureError("the text has no characters, so the sign takes no steps: only --start 0 shows it");
    }
    return p;
}

Area crop(const Options& o, const pc::Frame& frame, bool animation)
{
    const Crop c = o.crop.value_or(animation ? Crop::panel : Crop::screen);
    const Area area = c == Crop::panel ? PANEL_CELLS : Area{0, 0, frame.width, frame.height};
    const long width = static_cast<long>(area.width) * o.scale;
    const long height = static_cast<long>(area.height) * o.scale;
    if (width > LONGEST_SIDE || height > LONGEST_SIDE) {
        throw CaptureError("--scale " + std::to_string(o.scale) + " makes the picture " + std::to_string(width) +
                           " x " + std::to_string(height) + " pixels; a side has at most " +
                           std::to_string(LONGEST_SIDE) + " (--scale " +
                           std::to_string(LONGEST_SIDE / std::max(area.width, area.height)) + " at most here)");
    }
    return area;
}

void capture_still(const Options& o, recorder::SignRecorder& sign, output::OutputFile& file)
{
    Plan p;
    Survey survey;
    IndexedPicture picture;
    std::optional<ProgressBar> progress;
    bool taken = false;
    sign.run([&](const recorder::Step& step) {
        if (step.number == 0) {
            p = plan(o, step, false);
            progress.emplace(o.progress, p.start + 1);
        }
        progress->step();
        if (step.number < p.start) {
            return true;
        }
        const pc::Frame& frame = step.frame();
        survey.add(frame);
        picture.take(frame, crop(o, frame, false), survey.palette());
        taken = true;
        return false;
    });
    if (!taken) {
        throw CaptureError("the sign ended before it showed anything");
    }
    write_png(file, picture, survey.palette(), o.scale);
    file.commit();
}

void capture_animation(const Options& o, recorder::SignRecorder& sign, output::OutputFile& file)
{
    // The file's header needs the palette, which only the last picture
    // completes: a first run of the sign surveys the pictures, a second one,
    // identical, writes them.
    Plan p;
    Survey survey;
    std::optional<ProgressBar> progress;
    long next_frame = 0;
    sign.run([&](const recorder::Step& step) {
        if (step.number == 0) {
            p = plan(o, step, true);
            progress.emplace(o.progress, 2 * (p.last_step() + 1));
        }
        progress->step();
        if (step.number < p.start) {
            return true;
        }
        if (step.number == p.step_of(next_frame)) {
            survey.add(step.frame());
            ++next_frame;
        }
        return next_frame < p.frames;
    });
    if (next_frame < p.frames) {
        throw CaptureError("the sign ended before it showed anything");
    }

    const Palette& palette = survey.palette();
    std::optional<GifAnimation> gif;
    std::optional<WebpAnimation> webp;
    std::optional<Area> area;
    IndexedPicture picture;
    FrameTiming timing(p.pause_us);
    next_frame = 0;
    sign.run([&](const recorder::Step& step) {
        progress->step();
        if (step.number != p.step_of(next_frame)) {
            return true;
        }
        const pc::Frame& frame = step.frame();
        if (!area) {
            area = crop(o, frame, true);
            if (o.format == Format::gif) {
                gif.emplace(file, area->width, area->height, palette, o.scale);
            } else {
                webp.emplace(file, area->width, area->height, palette, o.scale);
            }
        }
        picture.take(frame, *area, palette);
        const int steps = p.steps_of(next_frame);
        if (gif) {
            gif->add(picture, timing.next_delay_cs(steps));
        } else {
            webp->add(picture, timing.next_delay_ms(steps));
        }
        return ++next_frame < p.frames;
    });
    if (gif) {
        gif->finish();
    } else {
        webp->finish();
    }
    file.commit();
}

}  // namespace

void run_capture(const Options& options, recorder::SignRecorder& sign, output::OutputFile& file)
{
    if (options.format == Format::png) {
        capture_still(options, sign, file);
    } else {
        capture_animation(options, sign, file);
    }
}

}  // namespace capture
