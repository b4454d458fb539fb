// The built program on a terminal with a display named, where the window
// cannot be had: its module cut short (a half-written install), not a
// module, missing, no X server behind the display, or a Wayland display
// that cannot be looked for.  Each time the sign
// shows in the terminal instead, and once the terminal is given back one
// line on standard error says why.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/built_programs.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view ENTER_SCREEN = "\x1b[?1049h";
constexpr std::string_view LEAVE_SCREEN = "\x1b[?1049l";

struct Outcome {
    int status = -1;
    // All the program wrote on the terminal, standard error too.
    std::string terminal;
};

// The desktops named: nullptr leaves the variable unset.
struct Desktops {
    const char* display = nullptr;
    const char* wayland_display = nullptr;
};

// Runs program with a text on a pseudo-terminal of its own, with the
// desktops named and no XDG_RUNTIME_DIR; types a key once the program has
// taken the screen, and reads until it ends (or kills it after patience).
Outcome run_on_terminal(const fs::path& program, const Desktops& desktops)
{
    Outcome o;
    int controller = -1;
    winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
    const pid_t pid = ::forkpty(&controller, nullptr, nullptr, &size);
    if (pid == 0) {
        const auto set = [](const char* name, const char* value) {
            value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
        };
        set("DISPLAY", desktops.display);
        set("WAYLAND_DISPLAY", desktops.wayland_display);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::execl(program.c_str(), program.c_str(), "テスト", "/w0", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "forkpty failed";
        return o;
    }
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    bool typed = false;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < give_up) {
        pollfd p{controller, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        // EIO once the program and its terminal are gone.
        const ssize_t n = ::read(controller, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        o.terminal.append(buffer, static_cast<std::size_t>(n));
        if (!typed && o.terminal.find(ENTER_SCREEN) != std::string::npos) {
            typed = ::write(controller, "x", 1) == 1;
        }
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(controller);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}

std::size_t count(const std::string& text, std::string_view part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// The sign was in the terminal, ended by the key, and after the terminal
// was given back one line said why, containing why; nothing else was said.
void expect_said_once_in_terminal(const Outcome& o, const std::string& why)
{
    EXPECT_EQ(o.status, 0) << o.terminal;
    ASSERT_NE(o.terminal.find(ENTER_SCREEN), std::string::npos) << "not in the terminal: " << o.terminal;
    const std::size_t left = o.terminal.rfind(LEAVE_SCREEN);
    ASSERT_NE(left, std::string::npos) << o.terminal;
    EXPECT_EQ(count(o.terminal, "ravik:"), 1u) << o.terminal;
    const std::string before = o.terminal.substr(0, o.terminal.find(ENTER_SCREEN));
    EXPECT_EQ(before.find('\n'), std::string::npos) << "said before the screen was taken: " << before;
    const std::size_t said_at = o.terminal.find("ravik: no window: ", left);
    ASSERT_NE(said_at, std::string::npos) << "nothing said after the terminal was given back: " << o.terminal;
    const std::string said = o.terminal.substr(said_at);
    EXPECT_NE(said.find(why), std::string::npos) << said;
    EXPECT_TRUE(said.ends_with("\r\n")) << said;
    EXPECT_EQ(count(said, "\n"), 1u) << said;
}

enum class Module { cut_short, not_a_module, missing, sound };

struct Case {
    const char* name;
    Module module;
    Desktops desktops;
    // Part of the one line that says why.
    std::string why;
};

TEST(WindowModule, WithoutAWindowTheSignShowsInTheTerminalAndSaysWhyOnce)
{
    const fs::path built_module = ravik_test::ravik_program().parent_path() / "ravik-window.so";
    const std::string module_bytes = ravik_test::read_file(built_module);
    // A folder of its own with a copy of the program, which looks for the
    // module beside itself.
    const ravik_test::TempFolder folder("module");
    const fs::path program = folder / "ravik";
    fs::copy_file(ravik_test::ravik_program(), program);
    const fs::path module = folder / "ravik-window.so";
    const std::string gone = ravik_test::display_without_server();
    // Any display name will do where the module never gets to open one.
    const Desktops some_display{.display = ":0"};

    const Case cases[] = {
        {"cut short", Module::cut_short, some_display, module.string() + " is cut short: 4096 bytes of at least "},
        {"not a module", Module::not_a_module, some_display, module.string() + ": invalid ELF header"},
        {"missing", Module::missing, some_display, "ravik-window.so is in neither " + folder.path().string() + " nor "},
        {"no X server", Module::sound, {.display = gone.c_str()}, "no X server answers on DISPLAY=" + gone},
        // libwayland would find no socket, and say so on the terminal.
        {"Wayland without XDG_RUNTIME_DIR",
         Module::sound,
         {.wayland_display = "wayland-0"},
         "WAYLAND_DISPLAY=wayland-0 is not looked for without XDG_RUNTIME_DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(module);
        switch (c.module) {
        case Module::cut_short: ravik_test::write_file(module, module_bytes.substr(0, 4096)); break;
        case Module::not_a_module: {
            std::string text;
            for (int line = 0; line < 256; ++line) {
                text += "Not a shared object, but a text in its place.\n";
            }
            ravik_test::write_file(module, text);
            break;
        }
        case Module::missing: break;
        case Module::sound: ravik_test::write_file(module, module_bytes); break;
        }
        expect_said_once_in_terminal(run_on_terminal(program, c.desktops), c.why);
    }
}

}  // namespace
