// Where DOS standard output goes: a file, a pipe or a terminal on Linux
// (console.h), the page in a browser.  The PC writes the program's bytes as
// they come, flushes them at the program's pauses and key polls, and
// finishes at its exit.
#pragma once

#include <cstddef>
#include <string_view>

#include "pc/text/shift_jis.h"

namespace pc {

class ConsoleOutput {
public:
    virtual ~ConsoleOutput() = default;
    virtual void write(std::string_view bytes) = 0;
    // Writes what is gathered, but for half a character at the end.
    virtual void flush() = 0;
    // Writes everything, at exit.
    virtual void finish() = 0;
};

// How many bytes at the end of CP932 text are the first half of a
// character, which a console keeps until the other half comes.
inline std::size_t incomplete_tail(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (shift_jis::is_lead_byte(static_cast<std::uint8_t>(text[i]))) {
            if (i + 1 == text.size()) {
                return 1;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return 0;
}

}  // namespace pc
