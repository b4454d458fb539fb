// The command line as DOS hands it to a program's main: the program's name,
// then its arguments as zero-terminated byte strings in the program's code
// page, and a null pointer after the last.
#pragma once

#include <string>
#include <vector>

namespace pc {

class CommandLine {
public:
    explicit CommandLine(std::vector<std::string> words) : words_(std::move(words))
    {
        for (std::string& word : words_) {
            pointers_.push_back(word.data());
        }
        pointers_.push_back(nullptr);
    }
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

}  // namespace pc
