// ravik-capture as a user runs it: the files it writes, read back with
// giflib, libpng and libwebp, against the VGA's own scanout of the sign
// after the same steps, run here on the emulated PC with the same font.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "pc/kernel/program.h"
#include "pc/vga/frame.h"
#include "tests/capture/decoded.h"
#include "tests/sign/sign_machine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using capture_test::Animation;
using capture_test::Picture;

// status stays -1 until a child has been waited for, a value no exit status can take.
struct Outcome {
    int status = -1;
    std::string output;
    std::string errors;
};

class Capture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string;
        // folder_ takes the name only after the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "ravik-capture-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }

    void TearDown() override
    {
        // gtest runs TearDown even after a fatal failure in SetUp; folder_ is then still empty and
        // there is nothing to remove.
        if (!folder_.empty()) {
            fs::remove_all(folder_);
        }
    }

    std::string in_folder(const std::string& name) const { return (folder_ / name).string(); }

    // Runs ravik-capture with no terminal, standard input empty, UTF-8.
    Outcome run(const std::vector<std::string>& arguments) const { return spawn(binary_, arguments); }

    // Runs program (looked for in PATH) the same way.
    Outcome spawn(const std::string& program, const std::vector<std::string>& arguments) const
    {
        // The streams go to files, not pipes: the child can write any amount while waitpid blocks
        // below, where a full pipe would stop both.
        const std::string output = (folder_ / "stdout").string();
        const std::string errors = (folder_ / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // argv points into these strings' own storage, so words must be complete before argv is
        // filled and must outlive the spawn. The first word is the program's name, as argv[0].
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& w : words) {
            argv.push_back(w.data());
        }
        argv.push_back(nullptr);
        // The child gets just these two variables, so a locale set where the tests are started
        // can't change its output. Its PATH is what unshare and sh use to find the commands they
        // run in turn.
        std::vector<std::string> env_words{"LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
        std::vector<char*> env;
        for (std::string& w : env_words) {
            env.push_back(w.data());
        }
        env.push_back(nullptr);
        pid_t pid = -1;
        Outcome o;
        EXPECT_EQ(posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal is reported as 128 plus the signal's number, as a shell does:
        // SIGSEGV, 11, becomes 139 and can't be taken for an exit status of 1 or 2.
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.output = capture_test::file_bytes(output);
        o.errors = capture_test::file_bytes(errors);
        // Removed before returning, so that the folder holds only what the program itself left
        // there.
        fs::remove(output);
        fs::remove(errors);
        return o;
    }

    // The build names the binary.
    const char* binary_ = RAVIK_CAPTURE_BINARY;
    fs::path folder_;
};

// The VGA's scanout after each of the steps asked for: the sign on the
// emulated PC with the DOS/V font, step 0 taken at its first font request.
std::map<long, Picture> scanouts(const std::vector<std::string>& sign_arguments, const std::set<long>& steps)
{
    pc::DosvFont font(pc::find_font_files());
    ravik_test::SignMachine machine;
    std::map<long, Picture> pictures;
    // Called with rising step numbers, first 0 from the font and then 1, 2, 3 from the pauses; it
    // keeps a picture only for a step in the set.
    auto take = [&](long step) {
        if (steps.count(step)) {
            pc::Frame frame;
            machine.pc().vga().scanout(frame);
            pictures[step] = Picture{frame.width, frame.height, frame.rgb};
        }
        // The pictures' keys are always a subset of steps, so equal sizes mean that all are taken.
        // The running sign is then switched off, which lets run_program come to its end.
        if (pictures.size() == steps.size()) {
            machine.pc().switch_off();
        }
    };
    bool first_request = true;
    machine.font = [&](std::uint16_t code, std::uint8_t w, std::uint8_t h, std::uint8_t* destination) {
        // The scanout comes before the glyph is read, so step 0 is the screen with no character on
        // it yet. Later requests must not take it again: they would overwrite it with a panel that
        // has moved.
        if (first_request) {
            first_request = false;
            take(0);
        }
        return font.read_pattern(code, w, h, destination);
    };
    long step = 0;
    // The count is raised before the picture is taken: the first pause follows the first column
    // step and gives step 1.
    machine.on_pause([&] { take(++step); });
    // The texts here are UTF-8, as ravik-capture is run with them.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::vector<std::string> words{"ravik"};
    words.insert(words.end(), sign_arguments.begin(), sign_arguments.end());
    // from_locale reads the words in the current locale, so it has to come after setlocale; a
    // program starts in the "C" locale, which would not read these texts as UTF-8.
    pc::run_program(machine.pc(), pc::CommandLine::from_locale(words));
    return pictures;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel that is not black, over all.
Box lit_box(const std::map<long, Picture>& pictures)
{
    // Starting values beyond any picture, so that the first lit pixel sets all four sides. With no
    // lit pixel the width would come out as -2^30, so the pictures must show the panel.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (const auto& [step, p] : pictures) {
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                // The pixels lie row by row, one element each. An unlit LED is dark red, not 0, so
                // it counts too, and the box spans the whole panel whatever the text shows.
                if (p.rgb[static_cast<std::size_t>(y) * p.width + x] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
    }
    // right and bottom are themselves lit, hence the + 1: columns 0 to 638 make a width of 639.
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// Cuts the box out and enlarges it by repeating pixels, so no new colours arise. The box must lie
// within the picture. With PANEL and scale 3 the result is 1917 x 381, and its last row, 380,
// reads row 160 + 380 / 3 = 286.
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

// count is the number of steps, not the last one: range(96, 33) is 96 to 128, and range(100, 2, 3)
// is 100 and 103.
std::set<long> range(long first, long count, long every = 1)
{
    std::set<long> s;
    for (long i = 0; i < count; ++i) {
        s.insert(first + i * every);
    }
    return s;
}

// Where the sign shows 80 x 16 LEDs of 8 x 8 pixels, the last pixel column
// and scanline of the band being gaps.
constexpr Box PANEL{0, 160, 639, 127};

// Checks single PNGs at several steps, cut to the panel or of the whole screen, against one
// emulated run that supplies all the expected pictures.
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
    // Gathered first so that the sign runs once for all cases; the run ends at the largest step,
    // 80.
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
        // PANEL is a constant, so it is checked against the scanout before it is used for the cut;
        // a panel drawn elsewhere shows up here as four numbers, not just as unequal pictures.
        if (c.panel) {
            const Box box = lit_box({{c.step, scanout}});
            EXPECT_EQ(box.x, PANEL.x);
            EXPECT_EQ(box.y, PANEL.y);
            EXPECT_EQ(box.width, PANEL.width);
            EXPECT_EQ(box.height, PANEL.height);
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
    // One step more than the pass has: 96 to 127 are its 32 steps, and 128 is there to be compared
    // with 96. A pass starts at a multiple of 32, and 96 is the first one not below 80, the
    // panel's columns.
    const std::map<long, Picture> expected = scanouts(sign, range(96, 33));
    EXPECT_TRUE(expected.at(96) == expected.at(128)) << "the picture repeats after one pass";

    const std::string gif = in_folder("pass.gif");
    const Outcome o = run({"-o", gif, "電光"});
    ASSERT_EQ(o.status, 0) << o.errors;
    const Animation a = capture_test::read_gif(gif);
    // The picture of step 128 must not be a frame of its own: it equals the first, and the loop
    // would show it twice in a row.
    ASSERT_EQ(a.frames.size(), 32u);
    EXPECT_TRUE(a.loops);
    // Black, the unlit and the lit red, and the transparent index.
    EXPECT_EQ(a.colors, 4);
    // One box over all the pictures, since the frames of an animation share one size and position.
    const Box box = lit_box(expected);
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_TRUE(a.frames[i] == cut(expected.at(96 + static_cast<long>(i)), box, 1));
        EXPECT_EQ(a.delays[i], 2);  // the default pause, 20,000 us
    }

    // The same arguments, the same bytes.
    const std::string again = in_folder("again.gif");
    // A time stamp, a random name or an unsettled order in the file would make the two runs
    // differ.
    ASSERT_EQ(run({"-o", again, "電光"}).status, 0);
    EXPECT_EQ(capture_test::file_bytes(gif), capture_test::file_bytes(again));
}

TEST_F(Capture, ARangeFromMidTextOfTheWholeScreenScaled)
{
    // A pass of this text is 80 steps, so steps 40 to 45 lie in the middle of it, while the text
    // is still moving into the panel.
    const std::vector<std::string> sign{"電光掲示板", "/w50000"};
    const std::map<long, Picture> expected = scanouts(sign, range(40, 6));
    for (const char* name : {"range.gif", "range.webp"}) {
        SCOPED_TRACE(name);
        const std::string file = in_folder(name);
        const Outcome o = run({"-o", file, "--start", "40", "--frames", "6", "--screen", "-x", "2", "電光掲示板",
                               "/w50000"});
        ASSERT_EQ(o.status, 0) << o.errors;
        // The extension picks the format and with it the reader and the unit of the delays:
        // hundredths of a second in a GIF, milliseconds in a WebP. The pause of 50,000 us is 5 in
        // one and 50 in the other.
        const bool is_gif = std::string(name).ends_with(".gif");
        const Animation a = is_gif ? capture_test::read_gif(file) : capture_test::read_webp(file);
        ASSERT_EQ(a.frames.size(), 6u);
        EXPECT_TRUE(a.loops);
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Picture& scanout = expected.at(40 + static_cast<long>(i));
            // --screen keeps the black around the panel, so the whole scanout is expected, with
            // each pixel doubled by -x 2.
            EXPECT_TRUE(a.frames[i] == cut(scanout, whole(scanout), 2));
            EXPECT_EQ(a.delays[i], is_gif ? 5 : 50);  // 20 steps a second
        }
    }
}

TEST_F(Capture, PausesBecomeDelaysThatAddUpToTheSignsTime)
{
    // A delay is the difference of two rounded running totals, so errors don't add up. At /w25000
    // the totals 2.5, 5, 7.5 and 10 round to 3, 5, 8 and 10, which gives 3, 2, 3, 2. At /w7000
    // three steps last 21 ms, and 2.1, 4.2, 6.3 and 8.4 round to 2, 4, 6 and 8. The 70,000 of
    // /w700000000 is split into 65,535 and 4,465, so two steps make four frames.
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
        // --steps counts column steps, not frames: 12 steps at 3 a frame make the 4 delays
        // expected.
        const Outcome o = run({"-o", gif, "--start", "100", "--steps", std::to_string(c.steps), "電光掲示板", c.pause});
        ASSERT_EQ(o.status, 0) << o.errors;
        const Animation a = capture_test::read_gif(gif);
        EXPECT_EQ(a.delays, c.delays_cs);
        // Where steps are skipped, the delays alone don't tell which ones are shown. The second
        // frame must be the scanout after step 102 or 103, not 101.
        if (c.steps_per_frame > 1) {
            const std::map<long, Picture> expected =
                scanouts({"電光掲示板", c.pause}, range(100, 2, c.steps_per_frame));
            const Picture& second = expected.at(100 + c.steps_per_frame);
            ASSERT_GE(a.frames.size(), 2u);
            EXPECT_TRUE(a.frames[1] == cut(second, lit_box(expected), 1));
        }
    }
}

TEST_F(Capture, BadInputIsToldAndLeavesNoFile)
{
    ASSERT_TRUE(fs::create_directory(folder_ / "out"));
    const std::string out = (folder_ / "out").string();
    // A plain file used as a folder in a path gives "Not a directory" in the first case. It is
    // also the one entry that must remain in the folder after each case.
    std::ofstream(out + "/plain") << "a file, not a folder";
    // Some limits can be worked out: 20 pictures from step 999990 end at 999990 + 19 = 1000009,
    // and the 640 x 480 screen times 13 is 8320 x 6240, while 12 gives a width of 7680, within
    // 8192.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string says;
    } cases[] = {
        {{"-o", out + "/plain/sign.png", "電光"}, 1, "cannot write " + out + "/plain/sign.png: Not a directory"},
        {{"-o", out + "/none/sign.gif", "電光"}, 1, "No such file or directory"},
        {{"-o", out + "/sign.bmp", "電光"}, 2, "name it .png, .gif or .webp"},
        {{"-o", out + "/sign", "電光"}, 2, "name it .png, .gif or .webp"},
        {{"-o", out + "/sign.gif", "--steps", "0", "電光"}, 2, "--steps must be a whole number from 1 to 1000000"},
        {{"-o", out + "/sign.gif", "--steps", "-3", "電光"}, 2, "--steps must be a whole number"},
        {{"-o", out + "/sign.gif", "--start", "1000001", "電光"}, 2, "--start must be a whole number from 0"},
        {{"-o", out + "/sign.gif", "--start", "999990", "--steps", "20", "電光"}, 1,
         "the last picture would be the one after step 1000009; at most 1000000"},
        {{"-o", out + "/sign.png", "--scale", "13", "電光"}, 1,
         "--scale 13 makes the picture 8320 x 6240 pixels; a side has at most 8192 (--scale 12 at most here)"},
        {{"-o", out + "/sign.png", "--steps", "3", "電光"}, 2, "a PNG is a still"},
        {{"-o", out + "/sign.gif", "--steps", "3", "--frames", "3", "電光"}, 2, "not both"},
        {{"-o", out + "/sign.gif", ""}, 1, "the text has no characters, so nothing scrolls"},
        {{"-o", out + "/sign.png", "--start", "1", ""}, 1, "only --start 0 shows it"},
        {{"-o", out + "/sign.gif"}, 2, "no text for the sign to show"},
        {{"電光"}, 2, "no output file"},
        {{"--frobnicate", "-o", out + "/sign.gif", "電光"}, 2, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, c.status);
        EXPECT_TRUE(o.errors.starts_with("ravik-capture: ")) << o.errors;
        // Searched for, not compared whole, as most cases give just the part of the message that
        // names their error.
        EXPECT_NE(o.errors.find(c.says), std::string::npos) << o.errors;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(out)) {
            left.push_back(entry.path().filename().string());
        }
        // An exact list, so a temporary file under any name fails too. The folder is shared by the
        // cases: a file left by one would also fail those after it.
        EXPECT_EQ(left, std::vector<std::string>{"plain"});
    }
}

TEST_F(Capture, ADamagedFontIsToldAndLeavesNoFile)
{
    // An empty file bind-mounted over an installed font, in a mount
    // namespace of its own.
    if (std::system("unshare -rm true 2>/dev/null") != 0) {
        // Skipped, not failed: some systems and containers don't let an ordinary user create these
        // namespaces.
        GTEST_SKIP() << "no mount namespace for an unprivileged user here";
    }
    const std::string empty = in_folder("empty");
    // The temporary stream creates the file and closes it at the end of the statement.
    std::ofstream{empty};
    ASSERT_TRUE(fs::create_directory(folder_ / "out"));
    const std::string installed = pc::find_font_files().jis_x0208;
    // After sh -c the words are $0 the empty file, $1 the font, $2 the program and $3 the output.
    // The mount exists only in the child's namespace, so the installed font stays as it is for
    // everyone else. exec puts the program in the shell's place, so the status and messages are
    // its own; if the mount fails, it doesn't run and the checks below fail.
    const Outcome o = spawn("unshare", {"-rm", "sh", "-c", "mount --bind \"$0\" \"$1\" && exec \"$2\" -o \"$3\" 電光",
                                        empty, installed, binary_, in_folder("out/sign.png")});
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.errors.starts_with("ravik-capture: ")) << o.errors;
    // The message names the file at fault and ends right after the package to reinstall, newline
    // included.
    EXPECT_NE(o.errors.find(installed + ": not a font FreeType can read; reinstall the Debian package "
                                        "xfonts-shinonome\n"),
              std::string::npos)
        << o.errors;
    EXPECT_TRUE(fs::is_empty(folder_ / "out")) << "the temporary file is removed";
}

TEST_F(Capture, ALongCaptureShowsItsProgressOnATerminalAndCtrlCLeavesNoFile)
{
    // A million steps take longer than the moment before the bar shows.
    int terminal = -1;
    const std::string still = in_folder("far.png");
    // spawn() won't do here, as it sends the output to files. forkpty gives the child a new
    // terminal for its three standard streams and the parent the other end of it.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(binary_, binary_, "-o", still.c_str(), "--start", "1000000", "電光", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit, not exit, keeps this copy of the test process from
        // running its exit handlers and flushing buffers it shares with the parent's state; 127 is
        // the shell's status for a command not found.
        _exit(127);
    }
    std::string shown;
    char buffer[256];
    // A read may return any part of the output, so the search is over all that has come so far.
    // The loop also ends after 60 seconds of silence or when the child closes the terminal; the
    // checks below then fail.
    while (shown.find('%') == std::string::npos) {
        pollfd p{terminal, POLLIN, 0};
        if (poll(&p, 1, 60'000) <= 0) {
            break;
        }
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    // The signal that Ctrl-C raises in a terminal, sent as soon as a percentage shows, while the
    // capture is still under way.
    kill(pid, SIGINT);
    int status = 0;
    // Waiting first matters twice: the program has finished its clean-up when the folder is looked
    // at, and the terminal is still open. Closing it earlier would hang up, and SIGHUP could end
    // the program in place of SIGINT.
    waitpid(pid, &status, 0);
    close(terminal);
    EXPECT_NE(shown.find("\rravik-capture ["), std::string::npos) << shown;
    // The program must die of the signal itself; exiting with status 130 would not pass, though a
    // shell shows both alike.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_TRUE(fs::is_empty(folder_)) << "the temporary file is removed";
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
        // The picture's own file name is kept because its extension chooses the format.
        const std::string made = in_folder(fs::path(c.picture).filename().string());
        std::vector<std::string> args{"-o", made};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("電光掲示板");
        ASSERT_EQ(run(args).status, 0);
        // Compared byte by byte, not as decoded pixels, so an encoder that packs the same picture
        // differently fails here as well, and the pictures in docs then have to be made anew.
        EXPECT_TRUE(capture_test::file_bytes(made) ==
                    capture_test::file_bytes((fs::path(RAVIK_SOURCE_DIR) / c.picture).string()));
    }
}

TEST_F(Capture, HelpAndVersionGoToStandardOutput)
{
    // -o lacks its file name on purpose: --help comes first and must win over that error.
    const Outcome help = run({"--help", "-o"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: ravik-capture [OPTION]... -o FILE TEXT [/wN]\n"));
    const Outcome version = run({"-V"});
    EXPECT_EQ(version.status, 0);
    // The whole line is compared, so it has to change along with the program's version.
    EXPECT_EQ(version.output, "ravik-capture (ravik) 1.0.0\n");
    // The joined text is empty only if both runs wrote nothing to standard error.
    EXPECT_EQ(help.errors + version.errors, "");
}

}  // namespace
