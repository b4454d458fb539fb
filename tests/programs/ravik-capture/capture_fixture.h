// ravik-capture as a user runs it: in a folder of the test's own, with no
// terminal, standard input empty, in a UTF-8 locale.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/built_programs.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace capture_test {

class Capture : public ::testing::Test {
protected:
    std::string in_folder(const std::string& name) const { return (folder_ / name).string(); }

    // The program with these arguments; a wrapper, if given, runs it as its
    // arguments.
    ravik_test::Command command(const std::vector<std::string>& arguments, std::vector<std::string> wrapper = {}) const
    {
        std::vector<std::string> words = std::move(wrapper);
        words.push_back(ravik_test::capture_program().string());
        words.insert(words.end(), arguments.begin(), arguments.end());
        return {.words = std::move(words), .set = {{"LC_ALL", "C.UTF-8"}}};
    }
    ravik_test::Outcome run(const std::vector<std::string>& arguments) const
    {
        return ravik_test::run(command(arguments));
    }

    // A wrapper that runs the program with sh in folder: script gets the
    // program and its arguments as "$@" and ends with exec "$@", after a
    // limit or a disposition, before a redirection.
    static std::vector<std::string> in_shell(const std::string& script, const std::string& folder = ".")
    {
        return {"sh", "-c", "cd \"$0\" && " + script, folder};
    }

    // A wrapper that runs the program under strace, which tampers with its
    // system calls as tampering says (strace's -e inject=, such as
    // "fallocate:error=EOPNOTSUPP"), and says nothing.  LeakSanitizer
    // cannot look at a traced process, so it does not try there.
    static std::vector<std::string> tampering(const std::string& tampering)
    {
        return {"sh", "-c",
                "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0\" "
                "exec strace -f -o /dev/null -e \"inject=$0\" \"$@\"",
                tampering};
    }
    // strace is installed and may trace here (a container may forbid ptrace).
    static bool tampering_allowed()
    {
        static const bool allowed = ravik_test::installed("strace") &&
                                    ravik_test::run({.words = {"strace", "-o", "/dev/null", "true"}}).status == 0;
        return allowed;
    }

    const ravik_test::TempFolder folder_{"capture"};
};

}  // namespace capture_test
