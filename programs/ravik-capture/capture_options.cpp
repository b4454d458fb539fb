#include "programs/ravik-capture/capture_options.h"

#include "output/command_line.h"
#include "output/output_file.h"
#include "output/shell_quoted.h"
#include "recorder/sign_recorder.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace capture {

const char* const HELP_TEXT = "Usage: ravik-capture [OPTION]... -o FILE TEXT [/wN]\n"
                              "Runs the sign ravik on its emulated PC with a virtual clock and writes its\n"
                              "screen as a still (PNG) or an animation (GIF, WebP) instead of showing it.\n"
                              "TEXT and /wN are the sign's own command line, as ravik takes them.\n"
                              "\n"
                              "  -o, --output=FILE    the file to write, - for standard output; its\n"
                              "                       extension (.png, .gif, .webp) tells the format\n"
                              "  -f, --format=FORMAT  png, gif or webp, whatever the extension\n"
                              "  -s, --start=STEP     the first picture is the screen after STEP column\n"
                              "                       steps; 0 is the panel before the first step (default:\n"
                              "                       the start of a pass of the text once the panel is full)\n"
                              "  -n, --steps=N        an animation covers N steps (default: one pass of the\n"
                              "                       text, 16 steps a character)\n"
                              "  -N, --frames=N       an animation has N frames\n"
                              "  -x, --scale=N        each pixel N x N (default 1); a side of the picture\n"
                              "                       has at most 8192 pixels\n"
                              "      --panel          only the LED panel, its 80 x 16 LEDs: 640 x 128\n"
                              "                       pixels (the default for an animation)\n"
                              "      --screen         the whole 640 x 480 screen (the default for a still)\n"
                              "  -q, --quiet          no progress bar\n"
                              "  -h, --help           show this help and exit\n"
                              "  -V, --version        show the version and exit\n"
                              "\n"
                              "Each frame lasts the sign's pause (/w50000 plays at 20 steps a second); a\n"
                              "frame lasts at least 20 ms, so below /w20000 one frame stands for several\n"
                              "steps, and /w0 plays at 50 steps a second.  Steps count to 1000000.\n";

namespace {

enum LongOnly : int { OPTION_PANEL = 256, OPTION_SCREEN };

constexpr option LONG_OPTIONS[] = {
    {"output", required_argument, nullptr, 'o'},   {"format", required_argument, nullptr, 'f'},
    {"start", required_argument, nullptr, 's'},    {"steps", required_argument, nullptr, 'n'},
    {"frames", required_argument, nullptr, 'N'},   {"scale", required_argument, nullptr, 'x'},
    {"panel", no_argument, nullptr, OPTION_PANEL}, {"screen", no_argument, nullptr, OPTION_SCREEN},
    {"quiet", no_argument, nullptr, 'q'},          {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},        {nullptr, 0, nullptr, 0},
};

// '+': options end at the first word that is none, so that the sign's
// command line passes unchanged.  ':' first: errors come back to us.
constexpr char SHORT_OPTIONS[] = "+:o:f:s:n:N:x:qhV";

long number(const char* name, const char* text, long least, long most)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno == ERANGE || value < least || value > most) {
        throw UsageError(std::string(name) + " must be a whole number from " + std::to_string(least) + " to " +
                         std::to_string(most) + ", not '" + text + "'");
    }
    return value;
}

std::optional<Format> format_named(const char* name)
{
    if (strcasecmp(name, "png") == 0) {
        return Format::png;
    }
    if (strcasecmp(name, "gif") == 0) {
        return Format::gif;
    }
    if (strcasecmp(name, "webp") == 0) {
        return Format::webp;
    }
    return std::nullopt;
}

}  // namespace

Options parse_options(int argc, char* argv[])
{
    Options o;
    std::optional<Format> format;
    optind = 0;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1;) {
        switch (c) {
        case 'o': o.output = optarg; break;
        case 'f':
            format = format_named(optarg);
            if (!format) {
                throw UsageError(std::string("unknown format '") + optarg + "': png, gif or webp");
            }
            break;
        case 's': o.start = number("--start", optarg, 0, recorder::MOST_STEPS); break;
        case 'n': o.steps = number("--steps", optarg, 1, recorder::MOST_STEPS); break;
        case 'N': o.frames = number("--frames", optarg, 1, recorder::MOST_STEPS); break;
        case 'x': o.scale = static_cast<int>(number("--scale", optarg, 1, LONGEST_SIDE)); break;
        case OPTION_PANEL: o.crop = Crop::panel; break;
        case OPTION_SCREEN: o.crop = Crop::screen; break;
        case 'q': o.progress = false; break;
        case 'h': o.help = true; return o;
        case 'V': o.version = true; return o;
        default: throw output::option_error(c, argv);
        }
    }
    o.sign_arguments = output::sign_arguments(o.output, argc, argv);
    if (o.steps && o.frames) {
        throw UsageError("give --steps or --frames, not both");
    }
    if (!format && o.output == output::STANDARD_OUTPUT) {
        format = Format::png;
    }
    if (!format) {
        const std::size_t dot = o.output.rfind('.');
        const std::size_t slash = o.output.rfind('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            format = format_named(o.output.c_str() + dot + 1);
        }
        if (!format) {
            throw UsageError("cannot tell the format of " + output::shell_quoted(o.output) +
                             ": name it .png, .gif or .webp, or give --format");
        }
    }
    o.format = *format;
    if (o.format == Format::png && (o.steps || o.frames)) {
        throw UsageError("a PNG is a still: --steps and --frames are for a GIF or a WebP");
    }
    return o;
}

}  // namespace capture
