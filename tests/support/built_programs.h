// Where the build put the programs the tests run, and where the sources
// are.  Fixed when the tests are built, not read from the environment: a
// test program then runs the same from ctest, by hand or shuffled, with
// nothing to set first and no test skipped for a variable left unset.
#pragma once

#include <filesystem>

namespace ravik_test {

std::filesystem::path ravik_program();
std::filesystem::path capture_program();
// The folder of RAVIK.COM, DOSVFONT.COM and the DOS helpers of the tests.
std::filesystem::path dos_programs();
std::filesystem::path source_tree();

}  // namespace ravik_test
