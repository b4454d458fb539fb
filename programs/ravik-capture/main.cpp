// ravik-capture: the sign's screen as a still or an animation, exact to the
// pixel and as fast as the emulated PC runs, for web pages, chats, slides.

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_file.h"
#include "pc/dosv/dosv_font.h"
#include "pc/kernel/command_line.h"
#include "programs/ravik-capture/capture.h"
#include "programs/ravik-capture/capture_options.h"
#include "ravik_version.h"
#include "recorder/sign_recorder.h"

namespace {

constexpr int EXIT_USAGE = 2;

// The emulated PC's font service speaks as ravik, a line each; here it
// speaks as ravik-capture, with the one prefix.
constexpr std::string_view PC_PREFIX = "ravik: ";

int fail(std::string_view message)
{
    while (!message.empty()) {
        std::string_view line = message.substr(0, message.find('\n'));
        message.remove_prefix(std::min(message.size(), line.size() + 1));
        if (line.starts_with(PC_PREFIX)) {
            line.remove_prefix(PC_PREFIX.size());
        }
        std::fprintf(stderr, "ravik-capture: %.*s\n", static_cast<int>(line.size()), line.data());
    }
    return EXIT_FAILURE;
}

// Text for standard output, and its end: a full disk or a closed pipe is
// an error, not a success that printed nothing.
int print(const char* text)
{
    if (std::fputs(text, stdout) == EOF || std::fflush(stdout) != 0) {
        return fail(output::cannot_write("standard output", errno));
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    capture::Options options;
    try {
        options = capture::parse_options(argc, argv);
    } catch (const capture::UsageError& e) {
        std::fprintf(stderr, "ravik-capture: %s\nTry 'ravik-capture --help' for more information.\n", e.what());
        return EXIT_USAGE;
    }
    if (options.help) {
        return print(capture::HELP_TEXT);
    }
    if (options.version) {
        return print(("ravik-capture (ravik) " + std::string(RAVIK_VERSION) + "\n").c_str());
    }

    try {
        pc::DosvFont font(pc::find_font_files());
        std::vector<std::string> words{"ravik"};
        words.insert(words.end(), options.sign_arguments.begin(), options.sign_arguments.end());
        recorder::SignRecorder sign(
            [&font](std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) {
                return font.read_pattern(code, width, height, destination);
            },
            pc::CommandLine::from_locale(words));
        output::OutputFile file(options.output, "a picture");
        capture::run_capture(options, sign, file);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        // A missing or damaged font, an output that cannot be written, a
        // capture that cannot be made, a conversion that failed.
        return fail(e.what());
    }
    return EXIT_SUCCESS;
}
