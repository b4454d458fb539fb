// ravik-capture's command line: its own options in the usual getopt_long
// form, then the sign's command line (the text and the /w option) as ravik
// takes it.
#pragma once

#include "output/command_line.h"

#include <optional>
#include <string>
#include <vector>

namespace capture {

enum class Format { png, gif, webp };
enum class Crop { screen, panel };

// The most pixels a side of a picture.
constexpr int LONGEST_SIDE = 8192;

struct Options {
    std::string output;
    Format format = Format::png;
    std::optional<Crop> crop;  // unset: the whole screen for a still, the panel for an animation
    int scale = 1;
    std::optional<long> start;  // unset: the start of a pass of the text once the panel is full
    std::optional<long> steps;  // unset: one pass of the text
    std::optional<long> frames;
    bool progress = true;
    bool help = false;
    bool version = false;
    std::vector<std::string> sign_arguments;  // in the locale's charset
};

using output::UsageError;

// Throws UsageError.
Options parse_options(int argc, char* argv[]);

extern const char* const HELP_TEXT;

}  // namespace capture
