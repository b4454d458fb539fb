#include "output/command_line.h"

#include <getopt.h>

namespace output {

UsageError option_error(int answer, char* argv[])
{
    if (answer == ':') {
        return UsageError(std::string("option '") + argv[optind - 1] + "' needs a value");
    }
    if (optopt != 0) {
        return UsageError(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
    }
    return UsageError(std::string("unknown option '") + argv[optind - 1] + "'");
}

std::vector<std::string> sign_arguments(const std::string& output, int argc, char* argv[])
{
    if (output.empty()) {
        throw UsageError("no output file: give -o FILE");
    }
    if (optind >= argc) {
        throw UsageError("no text for the sign to show");
    }
    return std::vector<std::string>(argv + optind, argv + argc);
}

}  // namespace output
