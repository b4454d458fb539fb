#include "programs/ravik/help.h"

#include <cstring>

#include "ravik_version.h"

namespace ravik {

namespace {

const char* const HELP = "\n"
                         "On Linux, ravik runs that DOS/V program on an emulated PC.\n"
                         "\n"
                         "  ravik TEXT [/wN]     scroll TEXT through the LED sign, pausing N microseconds\n"
                         "                       after each column step (default 20000)\n"
                         "  ravik                the usage text above\n"
                         "  ravik --help         this help; ravik --version: the version\n"
                         "\n"
                         "TEXT is converted from the locale's character set (UTF-8 in the C locale) to\n"
                         "code page 932; every two bytes make one 16 x 16 character, so two half-width\n"
                         "characters share one.  At most 60 characters are shown.\n"
                         "\n"
                         "Keys: any key ends the display once the character scrolling in has entered;\n"
                         "an extended key (an arrow, a function key) one character later.  Ctrl+C is\n"
                         "such a key; a second Ctrl+C before the program has ended ends it at once.\n"
                         "Ctrl+Z suspends it in a terminal; fg brings it back.  Keys come from the\n"
                         "terminal ravik runs in, whatever standard input is; without one (su -c,\n"
                         "setsid -w), from the terminal it draws on, while what started it waits in\n"
                         "front there.  With no terminal on standard output or input, keys are\n"
                         "standard input's bytes, and its end is a key.\n"
                         "\n"
                         "Screens: a window when DISPLAY is set, or WAYLAND_DISPLAY with XDG_RUNTIME_DIR\n"
                         "(Alt+Enter toggles full screen, the close button ends the program); else the\n"
                         "terminal on standard output, whose colours TERM and COLORTERM tell; else none.\n"
                         "Where a display is named but no window opens, one line on standard error says\n"
                         "why at the end.  DISPLAY= WAYLAND_DISPLAY= ravik TEXT keeps it in the terminal.\n"
                         "\n"
                         "Fonts: Shinonome's 16-dot and 8 x 16 gothic (Debian package xfonts-shinonome),\n"
                         "efont (xfonts-efont-unicode) and Unifont (unifont), from /usr/share/fonts/X11/misc\n"
                         "and /usr/share/unifont, or fonts/X11/misc and unifont in a folder of\n"
                         "XDG_DATA_DIRS (default /usr/local/share:/usr/share).  Without them ravik says\n"
                         "what is missing and exits with status 1.\n"
                         "\n"
                         "Exit status: 0; 1, with a message, when the fonts are missing or damaged,\n"
                         "standard output cannot be written (a full disk; a reader that went away, as\n"
                         "with | head, gets no message), memory runs out, the terminal cannot move its\n"
                         "cursor (TERM=dumb) or hangs up, or, without a controlling terminal, another\n"
                         "program comes in front on it.  This help is in the locale's character set\n"
                         "wherever it goes; the usage text alone keeps code page 932 on files and pipes.\n"
                         "\n"
                         "See ravik(1).\n";

}  // namespace

StartupQuestion startup_question(int argc, char* argv[])
{
    if (argc != 2) {
        return StartupQuestion::none;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        return StartupQuestion::help;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        return StartupQuestion::version;
    }
    return StartupQuestion::none;
}

const char* linux_help() { return HELP; }

const char* version_text() { return "ravik " RAVIK_VERSION "\n"; }

}  // namespace ravik
