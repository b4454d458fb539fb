// What a program says when its output file cannot be written.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace output {

// The message for the file shown that the system refused with errno value
// error.
inline std::string cannot_write(const std::string& shown, int error)
{
    return "cannot write " + shown + ": " + std::strerror(error);
}

// A file could not be written; what() says which and why.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The system refused to write the file shown with errno value error.
    OutputError(const std::string& shown, int error) : std::runtime_error(cannot_write(shown, error)), error_(error) {}

    // That errno value; 0 for a refusal of another kind.
    int error() const { return error_; }

private:
    int error_ = 0;
};

}  // namespace output
