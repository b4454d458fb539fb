#include "programs/ravik-bootdisk/start_file.h"

namespace bootdisk {

namespace {

// A DOS command line holds 127 bytes after the name, the carriage return
// that ends it included.
constexpr std::size_t TAIL_MOST_BYTES = 126;
constexpr char LINE_END[] = "\r\n";
// What ends a line or the file in a batch file, and what can end a C
// string.
constexpr std::string_view LINE_BREAKERS("\r\n\x1A\0", 4);

}  // namespace

std::string command_tail(const std::vector<std::string>& arguments)
{
    std::string tail;
    for (const std::string& argument : arguments) {
        if (argument.find('"') != std::string::npos) {
            throw CommandLineError("a double quote cannot be passed to the sign on a DOS command line");
        }
        if (argument.find_first_of(LINE_BREAKERS) != std::string::npos) {
            throw CommandLineError("a line break or Ctrl+Z cannot be passed to the sign on a DOS command line");
        }
        tail += ' ';
        if (argument.empty() || argument.find_first_of(" \t>") != std::string::npos) {
            tail += '"' + argument + '"';
        } else {
            tail += argument;
        }
    }
    if (tail.size() > TAIL_MOST_BYTES) {
        throw CommandLineError("the text and its option take " + std::to_string(tail.size()) +
                               " bytes in Shift-JIS on the DOS command line, which holds " +
                               std::to_string(TAIL_MOST_BYTES));
    }
    return tail;
}

std::string start_file(const std::vector<std::string>& arguments)
{
    return std::string("@ECHO OFF") + LINE_END + "DOSVFONT" + LINE_END + "RAVIK" + command_tail(arguments) + LINE_END;
}

}  // namespace bootdisk
