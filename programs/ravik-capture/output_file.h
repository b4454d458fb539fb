// A file that appears under its name only once it is complete: it is
// written under a temporary name in the same folder and renamed at the end,
// so that a failure or an interruption never leaves part of a picture.
// Until then, Ctrl+C, a hangup or kill's TERM removes the temporary file
// before the process ends by the signal.  One at a time.
#pragma once

#include <stdexcept>
#include <string>

namespace capture {

// A file could not be written; what() says which and why.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of an OutputError for path that the system refused with
// errno value error.
std::string cannot_write(const std::string& path, int error);

class OutputFile {
public:
    // Creates the temporary file.  Throws OutputError.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Flushes and closes the file and gives it its name.  Throws OutputError.
    void commit();

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace capture
