// ravik-capture's pictures: the files it writes, read back with giflib,
// libpng and libwebp, against the VGA's own scanout of the sign after the
// same steps, run here on the emulated PC with the same font.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "pc/kernel/program.h"
#include "pc/vga/frame.h"
#include "tests/programs/ravik-capture/capture_fixture.h"
#include "tests/programs/ravik-capture/decoded.h"
#include "tests/support/files.h"
#include "tests/support/sign_machine.h"

namespace {

namespace fs = std::filesystem;
using capture_test::Animation;
using capture_test::Capture;
using capture_test::Picture;
using ravik_test::Outcome;
using ravik_test::read_file;

// The VGA's scanout after each of the steps asked for: the sign on the
// emulated PC with the DOS/V font, step 0 taken at its first font request.
std::map<long, Picture> scanouts(const std::vector<std::string>& sign_arguments, const std::set<long>& steps)
{
    pc::DosvFont font(pc::find_font_files());
    ravik_test::SignMachine machine;
    std::map<long, Picture> pictures;
    auto take = [&](long step) {
        if (steps.count(step)) {
            pc::Frame frame;
            machine.pc().vga().scanout(frame);
            pictures[step] = Picture{frame.width, frame.height, frame.rgb};
        }
        if (pictures.size() == steps.size()) {
            machine.pc().switch_off();
        }
    };
    bool first_request = true;
    machine.font = [&](std::uint16_t code, std::uint8_t w, std::uint8_t h, std::uint8_t* destination) {
        if (first_request) {
            first_request = false;
            take(0);
        }
        return font.read_pattern(code, w, h, destination);
    };
    long step = 0;
    machine.on_pause([&] { take(++step); });
    // The texts here are UTF-8, as ravik-capture is run with them.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::vector<std::string> words{"ravik"};
    words.insert(words.end(), sign_arguments.begin(), sign_arguments.end());
    pc::run_program(machine.pc(), pc::CommandLine::from_locale(words));
    return pictures;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that is not black, over all.
Box lit_box(const std::map<long, Picture>& pictures)
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (const auto& [step, p] : pictures) {
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (p.rgb[static_cast<std::size_t>(y) * p.width + x] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
    }
    return Box{left, top, right - left + 1, bottom - top + 1};
}

Picture cut(const Picture& p, const Box& b, int scale)
{
    Picture out{b.width * scale, b.height * scale, {}};
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.rgb.push_back(p.rgb[static_cast<std::size_t>(b.y + y / scale) * p.width + b.x + x / scale]);
        }
    }
    return out;
}

Box whole(const Picture& p) { return Box{0, 0, p.width, p.height}; }

std::set<long> range(long first, long count, long every = 1)
{
    std::set<long> s;
    for (long i = 0; i < count; ++i) {
        s.insert(first + i * every);
    }
    return s;
}

// Where the sign shows 80 x 16 LEDs, cells of 8 x 8 pixels ...
constexpr Box PANEL{0, 160, 640, 128};
// ... whose last pixel column and scanline stay dark.
constexpr Box LIT_PANEL{0, 160, 639, 127};

TEST_F(Capture, AStillIsTheScanoutAfterItsSteps)
{
    struct Case {
        std::vector<std::string> options;
        long step;
        bool panel;
        int scale;
    } cases[] = {
        {{"--start", "0"}, 0, false, 1},  // the panel as drawn, before the first step
        {{"--start", "1", "--panel", "--scale", "3"}, 1, true, 3},
        {{"--start", "72"}, 72, false, 1},
        {{}, 80, false, 1},  // by default a pass once the panel is full: 5 characters, 80 steps
    };
    const std::vector<std::string> sign{"電光掲示板", "/w50000"};
    std::set<long> steps;
    for (const Case& c : cases) {
        steps.insert(c.step);
    }
    const std::map<long, Picture> expected = scanouts(sign, steps);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        std::vector<std::string> args{"-o", in_folder("still.png")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), sign.begin(), sign.end());
        const Outcome o = run(args);
        ASSERT_EQ(o.status, 0) << o.errors;
        EXPECT_EQ(o.errors, "");
        const Picture& scanout = expected.at(c.step);
        if (c.panel) {
            const Box box = lit_box({{c.step, scanout}});
            EXPECT_EQ(box.x, LIT_PANEL.x);
            EXPECT_EQ(box.y, LIT_PANEL.y);
            EXPECT_EQ(box.width, LIT_PANEL.width);
            EXPECT_EQ(box.height, LIT_PANEL.height);
        }
        EXPECT_TRUE(capture_test::read_png(in_folder("still.png")) ==
                    cut(scanout, c.panel ? PANEL : whole(scanout), c.scale));
    }
}

TEST_F(Capture, AGifOfOnePassLoopsWithoutAJumpAndEveryFrameIsTheScanout)
{
    // Two characters, 32 steps a pass: the pass that starts once all 80
    // columns of the panel show text begins at step 96.
    const std::vector<std::string> sign{"電光"};
    const std::map<long, Picture> expected = scanouts(sign, range(96, 33));
    EXPECT_TRUE(expected.at(96) == expected.at(128)) << "the picture repeats after one pass";

    const std::string gif = in_folder("pass.gif");
    const Outcome o = run({"-o", gif, "電光"});
    ASSERT_EQ(o.status, 0) << o.errors;
    const Animation a = capture_test::read_gif(gif);
    ASSERT_EQ(a.frames.size(), 32u);
    EXPECT_TRUE(a.loops);
    // Black, the unlit and the lit red, and the transparent index.
    EXPECT_EQ(a.colors, 4);
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_TRUE(a.frames[i] == cut(expected.at(96 + static_cast<long>(i)), PANEL, 1));
        EXPECT_EQ(a.delays[i], 2);  // the default pause, 20,000 us
    }

    // The same arguments, the same bytes.
    const std::string again = in_folder("again.gif");
    ASSERT_EQ(run({"-o", again, "電光"}).status, 0);
    EXPECT_EQ(read_file(gif), read_file(again));
}

TEST_F(Capture, AnAnimationIsThePanelsCellsEvenSidedAsVideoEncodersNeed)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int width;
        int height;
    } cases[] = {
        {"cells.gif", {}, 640, 128},
        {"cells.webp", {}, 640, 128},
        {"scaled.gif", {"--scale", "3"}, 1920, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = in_folder(c.name);
        std::vector<std::string> args{"-o", file, "--frames", "2"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("電光");
        const Outcome o = run(args);
        ASSERT_EQ(o.status, 0) << o.errors;
        const Animation a =
            std::string(c.name).ends_with(".gif") ? capture_test::read_gif(file) : capture_test::read_webp(file);
        ASSERT_FALSE(a.frames.empty());
        EXPECT_EQ(a.frames[0].width, c.width);
        EXPECT_EQ(a.frames[0].height, c.height);
    }
}

TEST_F(Capture, ARangeFromMidTextOfTheWholeScreenScaled)
{
    const std::vector<std::string> sign{"電光掲示板", "/w50000"};
    const std::map<long, Picture> expected = scanouts(sign, range(40, 6));
    for (const char* name : {"range.gif", "range.webp"}) {
        SCOPED_TRACE(name);
        const std::string file = in_folder(name);
        const Outcome o =
            run({"-o", file, "--start", "40", "--frames", "6", "--screen", "-x", "2", "電光掲示板", "/w50000"});
        ASSERT_EQ(o.status, 0) << o.errors;
        const bool is_gif = std::string(name).ends_with(".gif");
        const Animation a = is_gif ? capture_test::read_gif(file) : capture_test::read_webp(file);
        ASSERT_EQ(a.frames.size(), 6u);
        EXPECT_TRUE(a.loops);
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Picture& scanout = expected.at(40 + static_cast<long>(i));
            EXPECT_TRUE(a.frames[i] == cut(scanout, whole(scanout), 2));
            EXPECT_EQ(a.delays[i], is_gif ? 5 : 50);  // 20 steps a second
        }
    }
}

TEST_F(Capture, PausesBecomeDelaysThatAddUpToTheSignsTime)
{
    struct Case {
        const char* pause;
        long steps;
        int steps_per_frame;  // a frame lasts at least 20 ms
        std::vector<int> delays_cs;
    } cases[] = {
        {"/w25000", 6, 1, {3, 2, 3, 2, 3, 2}},  // 2.5/100 s a frame, the rounding carried
        {"/w15000", 6, 2, {3, 3, 3}},           // 2 steps a frame
        {"/w7000", 12, 3, {2, 2, 2, 2}},        // 3 steps a frame; 8.4/100 s in all
        {"/w0", 3, 1, {2, 2, 2}},               // no pause: 50 steps a second
        // Longer than the 16-bit delay: an unchanged pixel drawn again
        // carries the rest.
        {"/w700000000", 2, 1, {65535, 4465, 65535, 4465}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pause);
        const std::string gif = in_folder("timing.gif");
        const Outcome o = run({"-o", gif, "--start", "100", "--steps", std::to_string(c.steps), "電光掲示板", c.pause});
        ASSERT_EQ(o.status, 0) << o.errors;
        const Animation a = capture_test::read_gif(gif);
        EXPECT_EQ(a.delays, c.delays_cs);
        if (c.steps_per_frame > 1) {
            const std::map<long, Picture> expected =
                scanouts({"電光掲示板", c.pause}, range(100, 2, c.steps_per_frame));
            const Picture& second = expected.at(100 + c.steps_per_frame);
            ASSERT_GE(a.frames.size(), 2u);
            EXPECT_TRUE(a.frames[1] == cut(second, PANEL, 1));
        }
    }
}

TEST_F(Capture, TheReadmesPicturesAreWhatTheCommandsUnderThemMake)
{
    struct Case {
        const char* picture;
        std::vector<std::string> options;
    } cases[] = {
        {"docs/sign.png", {"--start", "72"}},
        {"docs/window.png", {"--start", "110", "--scale", "2"}},
        {"docs/panel.gif", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::string made = in_folder(fs::path(c.picture).filename().string());
        std::vector<std::string> args{"-o", made};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("電光掲示板");
        ASSERT_EQ(run(args).status, 0);
        EXPECT_TRUE(read_file(made) == read_file(ravik_test::source_tree() / c.picture));
    }
}

}  // namespace
