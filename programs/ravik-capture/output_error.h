// What ravik-capture says when its file cannot be written.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace capture {

// A file could not be written; what() says which and why.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of an OutputError for the file shown that the system refused
// with errno value error.
inline std::string cannot_write(const std::string& shown, int error)
{
    return "cannot write " + shown + ": " + std::strerror(error);
}

}  // namespace capture
