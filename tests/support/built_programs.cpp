#include "tests/support/built_programs.h"

namespace ravik_test {

std::filesystem::path ravik_program() { return RAVIK_PROGRAM; }
std::filesystem::path capture_program() { return RAVIK_CAPTURE_PROGRAM; }
std::filesystem::path dos_programs() { return RAVIK_DOS_PROGRAMS; }
std::filesystem::path source_tree() { return RAVIK_SOURCE_TREE; }

}  // namespace ravik_test
