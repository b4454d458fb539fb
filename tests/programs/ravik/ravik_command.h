// The built ravik as a user runs it with pipes and files: no desktop, a
// UTF-8 locale, and the standard input given.  A wrapper, if given, runs it
// as its arguments.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/built_programs.h"
#include "tests/support/child_process.h"

namespace ravik_test {

// How the usage text ends, in CP932 as DOS writes it.
constexpr const char* USAGE_END = "20000)\r\n";

inline Command ravik_command(const std::vector<std::string>& arguments, Input input,
                             std::chrono::milliseconds time_limit, std::vector<std::string> wrapper = {})
{
    std::vector<std::string> words = std::move(wrapper);
    words.push_back(ravik_program().string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    return {.words = std::move(words),
            .set = {{"LANG", "C.UTF-8"}},
            .unset = {"DISPLAY", "WAYLAND_DISPLAY", "LC_ALL"},
            .input = std::move(input),
            .time_limit = time_limit};
}

}  // namespace ravik_test
