// The page's start-up: the sign on the emulated PC for the page's address,
// running with the page's canvas, keys and clock, or held as a still
// picture after a number of steps.  The page's script calls these two
// functions; the first pauses (Asyncify) whenever the PC pauses.
#include <emscripten.h>

#include <cstdint>
#include <string_view>

#include "pc/kernel/program.h"
#include "pc/pc.h"
#include "pc/presenter/web/keyboard.h"
#include "pc/presenter/web/monitor.h"
#include "pc/presenter/web/page_calls.h"
#include "pc/presenter/web/page_console.h"
#include "pc/presenter/web/web_clock.h"
#include "pc/presenter/web/web_presenter.h"
#include "programs/web/address.h"
#include "programs/web/page_data.h"
#include "recorder/sign_recorder.h"

namespace web {

namespace {

// How a run left the page, for its script.
enum class Outcome : int {
    printed = 0,  // the program only printed: the console is all there is
    ended = 1,    // the sign ran and ended: the screen after it is shown
    held = 2,     // a still picture, held
};

// Flags of a key event, as the page's script passes them.
enum : int { SHIFT = 1, CTRL = 2, ALT = 4, ALT_GRAPH = 8, REPEAT = 16 };
// What became of one, for the page's script.
enum : int { TAKEN = 1, TOGGLES_FULLSCREEN = 2 };

pc::web::Monitor& monitor()
{
    static pc::web::Monitor page_monitor;
    return page_monitor;
}

pc::web::Keyboard& keyboard()
{
    static pc::web::Keyboard page_keyboard(cp932());
    return page_keyboard;
}

bool read_font(std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination)
{
    return font_rom().read_pattern(code, width, height, destination);
}

Outcome run_live(const pc::CommandLine& command_line)
{
    pc::web::WebClock clock;
    pc::web::PageConsole console(cp932());
    keyboard().clear();
    bool attached = false;
    int glyphs = 0;
    long steps = 0;
    pc::Pc pc(pc::Pc::Devices{
        .clock = &clock,
        .font =
            [&glyphs](std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) {
                ++glyphs;
                return read_font(code, width, height, destination);
            },
        .console = &console,
        .attach_presenter =
            [&] {
                attached = true;
                ravik_page_steps(0);
                return pc::web::make_web_presenter(monitor(), keyboard(), clock);
            },
    });
    // Each pause of the sign follows a column step; a text without
    // characters only idles.
    pc.watch_waits([&](std::uint32_t) {
        if (glyphs > 0) {
            ravik_page_steps(static_cast<double>(++steps));
        }
    });
    pc::run_program(pc, command_line);
    if (!attached) {
        return Outcome::printed;
    }
    // The screen the program left, as a monitor goes on showing it.
    pc::Frame frame;
    frame.wants_rgb = false;
    pc.vga().scanout(frame);
    monitor().show_whole(frame);
    return Outcome::ended;
}

void print(std::string_view text) { ravik_page_print(text.data(), static_cast<int>(text.size())); }

// Says on the page that the address runs nothing, since the page could
// not take it into the module's memory at all.
Outcome refuse_for_memory()
{
    print("The address is too long for the page's memory.");
    return Outcome::printed;
}

// Says on the page that the address runs nothing, since its parameter
// (text or w) is too long for one argument of the sign.
static_assert(MOST_ARGUMENT_BYTES == 131'072, "the message states the bound");
Outcome refuse_for_argument(std::string_view parameter)
{
    print("The address's ");
    print(parameter);
    print(" is too long for the sign: one argument holds at most 131,071 bytes (128 KiB with the zero byte that"
          " ends it), as on Linux.");
    return Outcome::printed;
}

// The screen after a number of steps, on a virtual clock: what
// ravik-capture --start steps --screen writes.
Outcome run_still(const pc::CommandLine& command_line, long target)
{
    recorder::SignRecorder sign(read_font, command_line);
    sign.run([target](const recorder::Step& step) {
        // A text without characters takes no step after the first.
        if (step.number < target && step.glyphs > 0) {
            return true;
        }
        monitor().show_whole(step.frame());
        ravik_page_steps(static_cast<double>(step.number));
        return false;
    });
    return Outcome::held;
}

}  // namespace

}  // namespace web

extern "C" {

// Runs the sign for the page's address (its query) and says how the run
// left the page (web::Outcome).  The query is null when the page could not
// copy it into the module's memory.
EMSCRIPTEN_KEEPALIVE int ravik_run(const char* query)
{
    if (query == nullptr) {
        return static_cast<int>(web::refuse_for_memory());
    }
    const web::Address address = web::parse_address(query);
    if (address.too_long) {
        return static_cast<int>(web::refuse_for_argument(*address.too_long));
    }
    const pc::CommandLine command_line(web::command_line_words(address, web::cp932()));
    // The still picture needs a sign to show; without a text the program
    // prints its usage either way.
    if (address.steps && address.text) {
        return static_cast<int>(web::run_still(command_line, *address.steps));
    }
    return static_cast<int>(web::run_live(command_line));
}

// A key event of the page (KeyboardEvent's key and code, its modifiers and
// whether it repeats a key held down); says whether the PC took it and
// whether it toggles full screen.
EMSCRIPTEN_KEEPALIVE int ravik_key(const char* key, const char* code, int modifiers)
{
    const pc::web::KeyDown down = web::keyboard().press(key, code,
                                                        pc::web::Modifiers{
                                                            .shift = (modifiers & web::SHIFT) != 0,
                                                            .ctrl = (modifiers & web::CTRL) != 0,
                                                            .alt = (modifiers & web::ALT) != 0,
                                                            .alt_graph = (modifiers & web::ALT_GRAPH) != 0,
                                                        },
                                                        (modifiers & web::REPEAT) != 0);
    return (down.codes.empty() ? 0 : web::TAKEN) | (down.toggles_fullscreen ? web::TOGGLES_FULLSCREEN : 0);
}
}
