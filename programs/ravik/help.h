// What the Linux start-up says for itself when asked with --help or
// --version as the only argument, before any DOS program runs.
#pragma once

namespace ravik {

enum class StartupQuestion {
    none,     // the command line is the program's
    help,     // --help: the program's usage text, then linux_help()
    version,  // --version: version_text()
};

StartupQuestion startup_question(int argc, char* argv[]);

// English, for the Linux program around the DOS one: keys, screens,
// environment variables, the fonts.
const char* linux_help();

const char* version_text();

}  // namespace ravik
