// AUTOEXEC.BAT for the boot disk: DOSVFONT, then RAVIK with the sign's
// command line, in Shift-JIS with DOS's line ends.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace bootdisk {

// The sign's command line cannot go on a DOS command line; what() says why.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes DOS hands a program after its name, for these arguments (CP932
// already): each after a space, in double quotes where it is empty or has
// a space, a tab or a '>' in it, as RAVIK.COM's start-up splits them
// (machine/dos/command_tail.h).  Throws CommandLineError for an argument
// with a double quote, which no DOS command tail can carry, or a control
// character that would end the line, and for a tail beyond DOS's 126 bytes.
std::string command_tail(const std::vector<std::string>& arguments);

// The start file that loads the font service and runs the sign with
// command_tail(arguments).
std::string start_file(const std::vector<std::string>& arguments);

}  // namespace bootdisk
