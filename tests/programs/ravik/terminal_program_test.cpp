// The built program on a real terminal: tmux, whose pane contents and modes
// can be read back, and terminals that cannot show the sign.  Skipped when
// tmux, or tic for the latter, is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process_state.h"
#include "tests/support/tmux_pane.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::eventually;
using ravik_test::quoted;
using ravik_test::read_file;

// One shell script in the pane, which stays open after it for reading back.
class Tmux : public ravik_test::TmuxPane {
public:
    explicit Tmux(const std::string& script) : TmuxPane("sh ./run.sh; exec sleep 60", {{"run.sh", script}}) {}
};

class TerminalBinary : public ravik_test::BuiltProgramTest {
protected:
    TerminalBinary() : BuiltProgramTest({"tmux"}) {}

    std::string run_line(const std::string& step = "/w20000") const
    {
        return "LANG=C.UTF-8 LC_ALL=C.UTF-8 COLORTERM=truecolor " + quoted(binary_) +
               " \"$(printf "
               "'\\343\\203\\206\\343\\202\\271\\343\\203\\210')\" " +
               step;
    }
};

// Which pane rows show an LED color, (81,0,0) or (255,0,0), in some cell:
// capture-pane -e writes SGR only where it changes, across lines too.
std::vector<bool> rows_with_led_color(const std::string& capture)
{
    auto is_led = [](const std::vector<int>& p, std::size_t i) {
        return i + 4 < p.size() && p[i + 1] == 2 && p[i + 3] == 0 && p[i + 4] == 0 &&
               (p[i + 2] == 81 || p[i + 2] == 255);
    };
    std::vector<bool> rows;
    bool foreground = false;
    bool background = false;
    bool row = false;
    for (std::size_t i = 0; i < capture.size(); ++i) {
        const char c = capture[i];
        if (c == '\n') {
            rows.push_back(row);
            row = false;
        } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
            const std::size_t end = capture.find_first_of("ABCDEFGHJKmP", i + 2);
            if (end == std::string::npos) {
                break;
            }
            std::vector<int> p{0};
            for (std::size_t j = i + 2; j < end; ++j) {
                if (capture[j] == ';') {
                    p.push_back(0);
                } else {
                    p.back() = p.back() * 10 + (capture[j] - '0');
                }
            }
            for (std::size_t k = 0; capture[end] == 'm' && k < p.size(); ++k) {
                if (p[k] == 0) {
                    foreground = background = false;
                } else if (p[k] == 39) {
                    foreground = false;
                } else if (p[k] == 49) {
                    background = false;
                } else if (p[k] == 38 || p[k] == 48) {
                    (p[k] == 38 ? foreground : background) = is_led(p, k);
                    k += k + 1 < p.size() && p[k + 1] == 2 ? 4 : 2;
                }
            }
            i = end;
        } else if (background || (c != ' ' && foreground)) {
            row = true;
        }
    }
    rows.resize(25);
    return rows;
}

// A bool, not the vector's proxy: a lambda returning rows[8] would hand
// out a reference into a vector gone by then.
bool led_in_row(const std::string& capture, std::size_t row) { return rows_with_led_color(capture)[row]; }

// The picture is cropped to the panel, 80 x 8 cells in half blocks at
// 80 x 25, centred on pane rows 8-15.
TEST_F(TerminalBinary, ShowsThePanelAndEndsAtAKey)
{
    for (const char* key : {"x", "C-c"}) {
        SCOPED_TRACE(key);
        Tmux pane(run_line() + "\necho $? > status\n");
        ASSERT_TRUE(eventually([&] {
            const auto rows = rows_with_led_color(pane.capture());
            return rows[8] && rows[15];
        })) << pane.capture();
        const auto rows = rows_with_led_color(pane.capture());
        for (int row = 0; row < 25; ++row) {
            EXPECT_EQ(rows[static_cast<std::size_t>(row)], row >= 8 && row <= 15) << "row " << row;
        }
        EXPECT_EQ(pane.format("alternate_on"), "1\n");

        pane.tmux(std::string("send-keys ") + key);
        ASSERT_TRUE(eventually([&] { return pane.written("status"); }));
        EXPECT_EQ(read_file(pane.file("status")), "0\n");
        EXPECT_EQ(pane.format("alternate_on"), "0\n");
        EXPECT_EQ(pane.format("cursor_flag"), "1\n");
        for (bool led : rows_with_led_color(pane.capture())) {
            EXPECT_FALSE(led) << pane.capture();
        }
    }
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::size_t dots_in(const std::string& line)
{
    std::size_t count = 0;
    for (std::size_t at = line.find("\u25CF"); at != std::string::npos; at = line.find("\u25CF", at + 1)) {
        ++count;
    }
    return count;
}

// The pane grows to 160 x 24, where every LED is a dot (rows 4-19, 80 dots
// each), and shrinks back to 80 x 25 and today's half blocks; each time
// the picture is redrawn whole, at once, though the step is 71 minutes.
TEST_F(TerminalBinary, RedrawsAtTheNewSizeAfterAResize)
{
    Tmux pane(run_line("/w-1") + "\n");
    ASSERT_TRUE(eventually([&] { return led_in_row(pane.capture(), 8); })) << pane.capture();

    pane.tmux("resize-window -x 160 -y 24");
    const auto dots_shown = [&] {
        const auto lines = lines_of(pane.tmux("capture-pane -p"));
        for (std::size_t row = 0; row < 24; ++row) {
            const std::size_t wanted = row >= 4 && row < 20 ? 80 : 0;
            if ((row < lines.size() ? dots_in(lines[row]) : 0) != wanted) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(eventually(dots_shown)) << pane.tmux("capture-pane -p");

    pane.tmux("resize-window -x 80 -y 25");
    const auto half_blocks_shown = [&] {
        const auto rows = rows_with_led_color(pane.capture());
        for (int row = 0; row < 25; ++row) {
            if (rows[static_cast<std::size_t>(row)] != (row >= 8 && row <= 15)) {
                return false;
            }
        }
        return pane.tmux("capture-pane -p").find("\u25CF") == std::string::npos;
    };
    EXPECT_TRUE(eventually(half_blocks_shown)) << pane.capture();
}

// At /w-1 a step pauses for 71 minutes, and the program reads no key till
// then: the first Ctrl+C waits to be read, the second ends it at once.
TEST_F(TerminalBinary, ASecondCtrlCEndsAtOnce)
{
    Tmux pane(run_line("/w-1") + "\necho $? > status\n");
    ASSERT_TRUE(eventually([&] { return led_in_row(pane.capture(), 8); })) << pane.capture();
    // The program, a child of the script that the pane's shell runs.
    const pid_t sign =
        ravik_test::first_child_of(ravik_test::first_child_of(std::atoi(pane.format("pane_pid").c_str())));
    ASSERT_GT(sign, 0);
    const long long read_before = ravik_test::bytes_read_by(sign);
    pane.tmux("send-keys C-c");
    // It takes the key from the terminal, and goes on pausing.
    ASSERT_TRUE(eventually([&] { return ravik_test::bytes_read_by(sign) > read_before; }));
    EXPECT_FALSE(pane.has("status"));
    EXPECT_EQ(pane.format("alternate_on"), "1\n");

    pane.tmux("send-keys C-c");
    ASSERT_TRUE(eventually([&] { return pane.written("status"); }));
    EXPECT_EQ(read_file(pane.file("status")), "0\n");
    EXPECT_EQ(pane.format("alternate_on"), "0\n");
    EXPECT_EQ(pane.format("cursor_flag"), "1\n");
}

TEST_F(TerminalBinary, TerminationBySignalRestoresTheTerminal)
{
    // Without job control a background command's standard input is
    // /dev/null unless redirected: fd 3 keeps the pane's terminal.
    Tmux pane("stty -a > before\n"
              "exec 3<&0\n" +
              run_line() +
              " <&3 &\n"
              "pid=$!\n"
              "i=0\n"
              "while [ \"$(stty -a)\" = \"$(cat before)\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
              // Until it catches SIGTERM (bit 14 of the caught signals).
              "until [ $(( 0x$(awk '/^SigCgt/ {print $2}' /proc/$pid/status) >> 14 & 1 )) = 1 ]; do sleep 0.02; done\n"
              "kill -TERM $pid\n"
              "wait $pid\n"
              "echo $? > killed\n"
              "stty -a > after\n"
              "echo done > status\n");
    ASSERT_TRUE(eventually([&] { return pane.has("status"); }, 8000ms)) << pane.tmux("capture-pane -p");
    EXPECT_EQ(read_file(pane.file("killed")), "143\n");  // died of SIGTERM, as the shell sees it
    EXPECT_EQ(read_file(pane.file("after")), read_file(pane.file("before")));
    EXPECT_EQ(pane.format("alternate_on"), "0\n");
    EXPECT_EQ(pane.format("cursor_flag"), "1\n");
}

// A terminal that cannot put its cursor on a cell (TERM=dumb, or an entry
// without `cup`) cannot show the picture: one line says so, and nothing
// else reaches it.  Skipped when tic, which compiles such an entry, is
// missing.
class CursorlessTerminal : public ravik_test::BuiltProgramTest {
protected:
    CursorlessTerminal() : BuiltProgramTest({"tic"}) {}

    // The program on a terminal of its own, as TERM names it.
    ravik_test::Outcome run_as(const std::string& type, std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), binary_);
        return ravik_test::run({.words = arguments,
                                .set = {{"TERM", type}, {"TERMINFO", terminfo_.path().string()}, {"LANG", "C.UTF-8"}},
                                .unset = {"DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "COLORTERM"},
                                .input = ravik_test::Terminal{},
                                .time_limit = 20s});
    }

    void SetUp() override
    {
        BuiltProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ravik_test::write_file(terminfo_ / "nocup.src",
                               "nocup|moves down and back only,\n\tam, cols#80, lines#24, bel=^G, cr=\\r, cud1=\\n, "
                               "ind=\\n,\n");
        const ravik_test::Outcome compiled = ravik_test::run(
            {.words = {"tic", "-o", terminfo_.path().string(), (terminfo_ / "nocup.src").string()}, .time_limit = 10s});
        ASSERT_EQ(compiled.status, 0) << compiled.errors;
    }

    ravik_test::TempFolder terminfo_{"terminfo"};
};

TEST_F(CursorlessTerminal, IsToldSoBeforeAnythingIsDrawn)
{
    for (const char* type : {"dumb", "nocup"}) {
        SCOPED_TRACE(type);
        const ravik_test::Outcome o = run_as(type, {"テスト"});
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.output.starts_with("ravik: TERM=" + std::string(type) + " cannot move the cursor")) << o.output;
        EXPECT_TRUE(o.output.ends_with("ravik-capture -o sign.gif TEXT\r\n")) << o.output;
        EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
        EXPECT_EQ(o.output.find('\x1b'), std::string::npos) << o.output;
    }
}

// The usage text is only text: it is printed there as on any terminal, in
// the locale's charset.
TEST_F(CursorlessTerminal, GetsTheUsageText)
{
    const ravik_test::Outcome o = run_as("dumb", {});
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.output.starts_with("Ravikon for DOS/V version1.00\r")) << o.output;
    EXPECT_NE(o.output.find("\u30c7\u30d5\u30a9\u30eb\u30c8\u306f20000)"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find('\x1b'), std::string::npos) << o.output;
}

}  // namespace
