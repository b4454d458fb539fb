#include "programs/ravik/startup.h"

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/clock/clock.h"
#include "pc/console/console.h"
#include "pc/dosv/dosv_font.h"
#include "pc/kernel/program.h"
#include "pc/pc.h"
#include "pc/presenter/headless_presenter.h"
#include "pc/presenter/terminal/terminal_presenter.h"
#include "programs/ravik/help.h"
#include "programs/ravik/standard_descriptors.h"
#ifdef RAVIK_WINDOW
#include "programs/ravik/window_module.h"
#endif

namespace ravik {

namespace {

// The monitor: a window on a desktop, else the terminal standard output
// is, else none.  Where standard output or input is a terminal, keys come
// from the controlling terminal, or without one from the terminal drawn on
// (pc/presenter/terminal/key_terminal.h); else from standard input, as DOS
// reads a redirected one, and its end is a key too.  Why there is no
// window, where one was asked for, goes to why_no_window.
std::unique_ptr<pc::Presenter> attach_presenter([[maybe_unused]] std::string& why_no_window)
{
#ifdef RAVIK_WINDOW
    // Without a desktop to open it on, the window declines at once.
    if (auto window = open_window_module(why_no_window)) {
        return window;
    }
#endif
    if (isatty(STDOUT_FILENO)) {
        try {
            // The panel is a band of dots on black: shown cropped to it,
            // each LED a dot.
            return pc::make_terminal_presenter(pc::terminal::DOT_MATRIX_LOOK);
        } catch (const pc::TerminalCannotDraw& unfit) {
            throw std::runtime_error(std::string(unfit.what()) +
                                     " to draw the sign: run ravik in another terminal, or make an animation with "
                                     "ravik-capture -o sign.gif TEXT");
        }
    }
    if (isatty(STDIN_FILENO)) {
        return pc::make_terminal_keyboard_presenter();
    }
    return std::make_unique<pc::HeadlessPresenter>(STDIN_FILENO);
}

// The font service's files, looked for once the program leaves its usage
// text (at its first mode set, key poll or font request), so that the usage
// text needs no font.  A missing font ends the program there with status 1, before any
// screen is touched, its message left as the last words.
class FontOnDemand {
public:
    explicit FontOnDemand(std::string& last_words) : last_words_(last_words) {}

    pc::DosvFont& get()
    {
        if (!font_) {
            try {
                font_ = std::make_unique<pc::DosvFont>(pc::find_font_files());
            } catch (const pc::FontMissing& missing) {
                last_words_ = missing.what();
                pc::plugged_in().exit(EXIT_FAILURE);
            }
        }
        return *font_;
    }

private:
    std::string& last_words_;
    std::unique_ptr<pc::DosvFont> font_;
};

// The program's status once everything it wrote is out; 1 when standard
// output took it not (a full disk, a closed pipe): a usage text or a version
// that never arrived must not end as if it had.  The reason is said, but for
// a reader that went away on purpose (ravik --help | head), which a program
// killed by SIGPIPE would not have been told of either.
int written_through(pc::Console& console, int status)
{
    console.finish();
    if (const std::error_code error = console.write_error()) {
        if (error != std::errc::broken_pipe) {
            std::fprintf(stderr, "ravik: cannot write standard output: %s\n", error.message().c_str());
        }
        return EXIT_FAILURE;
    }
    return status;
}

}  // namespace

int power_on(int argc, char* argv[])
{
    open_closed_standard_descriptors();
    std::setlocale(LC_ALL, "");
    // A closed pipe on standard output fails the write, as on DOS, rather
    // than killing the program.
    std::signal(SIGPIPE, SIG_IGN);

    const StartupQuestion question = startup_question(argc, argv);
    // The help is read by people, in a pager or a file as well.
    pc::Console console(STDOUT_FILENO, question == StartupQuestion::help ? pc::ConsoleReader::person
                                                                         : pc::ConsoleReader::as_the_output_is);
    if (question == StartupQuestion::version) {
        console.write(version_text());
        return written_through(console, EXIT_SUCCESS);
    }

    pc::RealClock clock;
    // Said on the way out, once the presenter has given the screen back.
    std::string why_no_window;
    std::string last_words;
    FontOnDemand font(last_words);

    pc::Pc pc(pc::Pc::Devices{
        .clock = &clock,
        .font =
            [&font, &last_words](std::uint16_t code, std::uint8_t width, std::uint8_t height,
                                 std::uint8_t* destination) {
                try {
                    return font.get().read_pattern(code, width, height, destination);
                } catch (const pc::FontUnreadable& broken) {
                    last_words = broken.what();
                    pc::plugged_in().exit(EXIT_FAILURE);
                }
            },
        .console = &console,
        .attach_presenter =
            [&font, &why_no_window] {
                font.get();
                return attach_presenter(why_no_window);
            },
    });

    // For --help the program runs without a text, so that it prints its
    // usage text; the help for the Linux program follows it.
    const std::vector<std::string> words(argv, argv + (question == StartupQuestion::help ? 1 : argc));
    const std::uint8_t status = pc::run_program(pc, pc::CommandLine::from_locale(words)).value_or(EXIT_FAILURE);
    if (question == StartupQuestion::help) {
        console.write(linux_help());
    }
    if (!why_no_window.empty()) {
        std::fprintf(stderr, "ravik: no window: %s\n", why_no_window.c_str());
    }
    if (!last_words.empty()) {
        std::fprintf(stderr, "%s\n", last_words.c_str());
    }
    return written_through(console, status);
}

}  // namespace ravik
