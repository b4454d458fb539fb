// Whether a shared object holds everything it asks the dynamic loader to
// map.  The loader maps each segment where the program headers place it in
// the file, and a page past the file's end is no error until it is touched:
// a module cut short (a half-written install) would end the process with
// SIGBUS at its first relocation, saying nothing.  So the start-up looks
// before it loads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ravik {

// In a few words, how the file at path is cut short: a segment or the table
// of them reaches past its end.  Nothing when all of them lie in the file,
// and nothing for a file that cannot be read or is no ELF object of this
// process's class: dlopen refuses those by itself, with a message of its own.
std::optional<std::string> cut_short(const std::filesystem::path& path);

}  // namespace ravik
