// ravik-bootdisk's command line: its own options in the usual getopt_long
// form, then the sign's command line (the text and the /w option) as ravik
// takes it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace bootdisk {

struct Options {
    std::string output;
    bool help = false;
    bool version = false;
    std::vector<std::string> sign_arguments;  // in the locale's charset
};

// The command line is wrong; what() says how, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError.
Options parse_options(int argc, char* argv[]);

extern const char* const HELP_TEXT;

}  // namespace bootdisk
