#include "pc/kernel/command_line.h"

#include "pc/text/cp932.h"

namespace pc {

CommandLine::CommandLine(std::vector<std::string> words) : words_(std::move(words))
{
    for (std::string& word : words_) {
        pointers_.push_back(word.data());
    }
    pointers_.push_back(nullptr);
}

CommandLine CommandLine::from_locale(const std::vector<std::string>& words)
{
    std::vector<std::string> converted;
    for (std::size_t i = 0; i < words.size(); ++i) {
        converted.push_back(i == 0 ? words[i] : text::argument_to_cp932(words[i]));
    }
    return CommandLine(std::move(converted));
}

}  // namespace pc
