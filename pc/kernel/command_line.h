// The command line as DOS hands it to a program's main: the program's name,
// then its arguments as zero-terminated byte strings in the program's code
// page, and a null pointer after the last.
#pragma once

#include <string>
#include <vector>

namespace pc {

class CommandLine {
public:
    // words: the program's name, then its arguments, in CP932 already.
    explicit CommandLine(std::vector<std::string> words);
    // A Linux program's name and arguments, in the locale's character set:
    // DOS passes a command line in the code page the program reads, so each
    // argument becomes CP932 here (pc/text's argument_to_cp932).
    static CommandLine from_locale(const std::vector<std::string>& words);

    CommandLine(const CommandLine& other) : CommandLine(other.words_) {}
    CommandLine& operator=(const CommandLine&) = delete;

    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

}  // namespace pc
