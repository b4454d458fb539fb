// The file a capture writes, written as careful tools write one:
// - "-" is standard output, unless that is a terminal, and a path that names what is not a regular
//   file (a device, a FIFO) is that very thing, written as it is and never
//   replaced;
// - symbolic links are followed, and the file the last one names is
//   written; the links stay;
// - a regular file, new or in place of one, is written under a temporary
//   name beside it and renamed over it once complete, with the mode, owner
//   and group of the file it replaces.  Where the new file could not carry
//   them (another user's file) or where the file has other names (hard
//   links), the complete picture is copied into it instead, so that it
//   stays the same file to every name.  A file the user may not write is
//   not replaced.
// So a failure or an interruption never leaves part of a picture in a file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "programs/ravik-capture/descriptor.h"
#include "programs/ravik-capture/output_error.h"
#include "programs/ravik-capture/temporary_file.h"

namespace capture {

class OutputFile {
public:
    // Opens what path names (STANDARD_OUTPUT for standard output), or makes
    // the temporary file.  Throws OutputError.
    explicit OutputFile(const std::string& path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The file as messages name it, quoted where it needs to be.
    const std::string& shown() const { return shown_; }

    // Adds bytes to the file; false once a write has failed.  Safe to call
    // from a C library's callback: it never throws.
    bool write(const void* bytes, std::size_t size) noexcept;
    bool failed() const { return error_ != 0; }
    // The error of the write that failed.
    OutputError write_error() const { return OutputError(cannot_write(shown_, error_)); }

    // Writes what is left and gives the file its name.  Throws OutputError.
    void commit();

private:
    enum class Way { as_it_is, renamed_over, copied_into };

    void stage(const std::string& path);
    bool flush() noexcept;
    void copy_into_target();

    std::string shown_;
    Way way_ = Way::as_it_is;
    Descriptor target_;  // what the path names, open for writing
    Descriptor folder_;  // the folder of the file the links end at, and its name there
    std::string name_;
    std::optional<TemporaryFile> temporary_;
    int fd_ = -1;  // where the bytes go: the target or the temporary file
    std::vector<unsigned char> buffer_;
    int error_ = 0;
};

}  // namespace capture
