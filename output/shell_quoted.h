// File names in messages, quoted as coreutils quotes them (ls
// --quoting-style=shell-escape, the names in cp's messages): a name that a
// shell reads as it is stays as it is; any other goes in quotes, and what a
// terminal cannot show (a newline, an ESC, a byte that is no character in
// the locale) is written as $'\n' or $'\033' between them.  So a message
// stays one line, draws nothing on the terminal, and its name can be pasted
// back into a shell.
#pragma once

#include <string>
#include <string_view>

namespace output {

// Characters are read in the locale's LC_CTYPE.
std::string shell_quoted(std::string_view name);

}  // namespace output
