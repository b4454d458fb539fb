// The command line of a program that writes the sign into a file: its own
// options in the usual getopt_long form, -o FILE among them, then the
// sign's command line (the text and the /w option) as ravik takes it.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace output {

// The command line is wrong; what() says how, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What getopt_long's answer ':' (an option without its value) or '?' (an
// option it does not know) means, for the word before optind.
UsageError option_error(int answer, char* argv[]);

// The words after the options, the sign's command line in the locale's
// charset.  Throws UsageError when output names no file or no text follows.
std::vector<std::string> sign_arguments(const std::string& output, int argc, char* argv[]);

}  // namespace output
