/*
 * Splits the command line in two: getopt_long takes the leading options, and the words after them
 * go to output::sign_arguments. Help and version end the parsing at once, while an option
 * getopt_long rejects is thrown as an error.
 */
#include "programs/ravik-bootdisk/bootdisk_options.h"

#include "output/command_line.h"

#include <getopt.h>

namespace bootdisk {

// The header's extern declaration gives this constant external linkage; without that include a
// const at namespace scope would stay private to this file.
const char* const HELP_TEXT = "Usage: ravik-bootdisk -o FILE TEXT [/wN]\n"
                              "Writes a 1.44 MB floppy disk image that starts a PC straight into the sign:\n"
                              "a small DOS of ravik's own, the DOS/V font service DOSVFONT.COM and the sign\n"
                              "RAVIK.COM, which its AUTOEXEC.BAT runs with TEXT and /wN as ravik takes them.\n"
                              "After a key has ended the sign, the next key shows it again.\n"
                              "\n"
                              "  -o, --output=FILE  the image to write, - for standard output\n"
                              "  -h, --help         show this help and exit\n"
                              "  -V, --version      show the version and exit\n"
                              "\n"
                              "TEXT is typed in the locale's charset and goes on the disk in Shift-JIS;\n"
                              "with /wN it must fit a DOS command line, 126 bytes.  Boot the image in an\n"
                              "emulator (qemu-system-i386 -fda FILE) or write it to a floppy disk or a USB\n"
                              "stick for a PC with a BIOS.\n";

namespace {

// Each long option returns its short letter, so one switch serves both forms; the zero entry ends
// the table.
constexpr option LONG_OPTIONS[] = {
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// '+': options end at the first word that is none, so that the sign's
// command line passes unchanged.  ':' first: errors come back to us.
constexpr char SHORT_OPTIONS[] = "+:o:hV";

}  // namespace

Options parse_options(int argc, char* argv[])
{
    Options o;
    // Zero, rather than 1, makes getopt_long start afresh, so a second call parses its own argv
    // from the beginning.
    optind = 0;
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1;) {
        switch (c) {
        case 'o': o.output = optarg; break;
        // Returns before the sign's words are looked at, so -h needs neither -o nor TEXT.
        case 'h': o.help = true; return o;
        case 'V': o.version = true; return o;
        default: throw output::option_error(c, argv);
        }
    }
    // By now optind stands at the first word that is no option.
    o.sign_arguments = output::sign_arguments(o.output, argc, argv);
    return o;
}

}  // namespace bootdisk
