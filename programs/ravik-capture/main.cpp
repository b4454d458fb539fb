// ravik-capture: the sign's screen as a still or an animation, exact to the
// pixel and as fast as the emulated PC runs, for web pages, chats, slides.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "pc/kernel/command_line.h"
#include "programs/ravik-capture/capture.h"
#include "programs/ravik-capture/capture_options.h"
#include "programs/ravik-capture/output_file.h"
#include "programs/ravik-capture/sign_recorder.h"
#include "ravik_version.h"

namespace {

constexpr int EXIT_USAGE = 2;

int fail(const char* message)
{
    std::fprintf(stderr, "ravik-capture: %s\n", message);
    return EXIT_FAILURE;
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
        std::fputs(capture::HELP_TEXT, stdout);
        return EXIT_SUCCESS;
    }
    if (options.version) {
        std::printf("ravik-capture (ravik) %s\n", RAVIK_VERSION);
        return EXIT_SUCCESS;
    }

    try {
        pc::DosvFont font(pc::find_font_files());
        std::vector<std::string> words{"ravik"};
        words.insert(words.end(), options.sign_arguments.begin(), options.sign_arguments.end());
        capture::SignRecorder sign(
            [&font](std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) {
                return font.read_pattern(code, width, height, destination);
            },
            pc::CommandLine::from_locale(words));
        capture::OutputFile file(options.output);
        capture::run_capture(options, sign, file);
    } catch (const pc::FontMissing& e) {
        return fail(e.what());
    } catch (const pc::FontUnreadable& e) {
        return fail(e.what());
    } catch (const capture::OutputError& e) {
        return fail(e.what());
    } catch (const capture::CaptureError& e) {
        return fail(e.what());
    }
    return EXIT_SUCCESS;
}
