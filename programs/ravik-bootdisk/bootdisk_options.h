// ravik-bootdisk's command line: its own options in the usual getopt_long
// form, then the sign's command line (the text and the /w option) as ravik
// takes it.
#pragma once

#include "output/command_line.h"

#include <string>
#include <vector>

namespace bootdisk {

struct Options {
    std::string output;
    bool help = false;
    bool version = false;
    std::vector<std::string> sign_arguments;  // in the locale's charset
};

using output::UsageError;

// Throws UsageError.
Options parse_options(int argc, char* argv[]);

extern const char* const HELP_TEXT;

}  // namespace bootdisk
