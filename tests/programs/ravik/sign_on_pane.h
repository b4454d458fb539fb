// The sign as the terminal tests run it in a tmux pane, and what they look
// for there.
#pragma once

#include <string>

#include "tests/support/tmux_pane.h"

namespace ravik_test {

// The sign, as a script whose process becomes the program: the job the
// shell runs is then the program itself, and pid names it.
inline std::string sign_script(const std::string& binary, const std::string& redirection = "",
                               const std::string& step = "/w20000")
{
    return "echo $$ > pid\nexec env LANG=C.UTF-8 LC_ALL=C.UTF-8 COLORTERM=truecolor '" + binary + "' テスト " + step +
           " " + redirection + "\n";
}

// The panel's LEDs are on the screen: an LED color in an SGR sequence.
inline bool shows_leds(const TmuxPane& pane, const std::string& target = "")
{
    const std::string capture = pane.capture(target);
    return capture.find(";2;81;0;0m") != std::string::npos || capture.find(";2;255;0;0m") != std::string::npos;
}

inline bool showing_the_sign(const TmuxPane& pane, const std::string& target = "")
{
    return pane.format("alternate_on", target) == "1\n" && pane.format("cursor_flag", target) == "0\n" &&
           shows_leds(pane, target);
}

inline bool back_at_the_shell(const TmuxPane& pane, const std::string& target = "")
{
    return pane.format("alternate_on", target) == "0\n" && pane.format("cursor_flag", target) == "1\n";
}

}  // namespace ravik_test
