// A program's output file (a picture, a disk image), written as careful
// tools write one:
// - "-" is standard output, unless that is a terminal, and a path that
//   names what is not a regular file (a device, a FIFO) is that very thing,
//   written as it is and never replaced;
// - symbolic links are followed, and the file the last one names is
//   written; the links stay;
// - a regular file, new or in place of one, is written under a temporary
//   name beside it and renamed over it once complete, with the mode, owner,
//   group, access ACL and user attributes of the file it replaces;
// - where the new file could not carry them (another user's file), where
//   the file has other names (hard links), where its folder may not be
//   written, or where its name cannot be renamed over (a file mounted on
//   its own, as docker -v mounts one), the new content is held in memory and
//   rewritten into the file once complete, so that it stays the same file
//   to every name (rewrite_in_place.h);
// - a file the user may not write is not replaced.
// So a failure or an interruption never leaves part of a new file in place of the old.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/descriptor.h"
#include "output/output_error.h"
#include "output/temporary_file.h"

namespace output {

// The output file that is standard output.
inline constexpr char STANDARD_OUTPUT[] = "-";

class OutputFile {
public:
    // Opens what path names (STANDARD_OUTPUT for standard output, but not
    // a terminal), and makes the temporary file or the file in memory.
    // what names the file's kind ("a picture") in messages.  Throws
    // OutputError.
    OutputFile(const std::string& path, std::string_view what);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The file as messages name it, quoted where it needs to be.
    const std::string& shown() const { return shown_; }

    // Adds bytes to the file; false once a write has failed.  Safe to call
    // from a C library's callback: it never throws.
    bool write(const void* bytes, std::size_t size) noexcept;
    bool failed() const { return error_ != 0; }
    // The error of the write that failed.
    OutputError write_error() const { return OutputError(shown_, error_); }

    // Writes what is left and gives the file its name.  Throws OutputError.
    void commit();

private:
    enum class Way { as_it_is, renamed_over, rewritten_in_place };

    bool stage_replacement(const struct stat& existing);
    void hold_in_memory();
    bool flush() noexcept;
    void rename_over();

    std::string shown_;
    Way way_ = Way::as_it_is;
    Descriptor target_;  // what the path names, open for writing
    Descriptor folder_;  // the folder of the file the links end at, and its name there
    std::string name_;
    std::optional<TemporaryFile> temporary_;
    Descriptor memory_;  // the whole file, for a rewrite in place
    int fd_ = -1;        // where the bytes go: the target, the temporary file or memory
    std::vector<unsigned char> buffer_;
    int error_ = 0;
};

}  // namespace output
