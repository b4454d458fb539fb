// A file under a hidden name of its own beside the one it is to become,
// so that the name shows the new file only once it is complete.  Until then
// it is removed when this goes, and before any signal ends the process (a
// signal ignored at start stays ignored, as under nohup).  One at a time.
#pragma once

#include <optional>
#include <string>

#include "output/descriptor.h"
#include "pc/presenter/fatal_signals.h"

namespace output {

class TemporaryFile {
public:
    // Made in folder (a descriptor that outlives this) for the file name
    // there, open for reading and writing, readable by its owner alone.
    // Throws OutputError naming shown, with the errno value.
    TemporaryFile(int folder, const std::string& name, const std::string& shown);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_.get(); }

    // Closes it and gives it the name it was made for, in place of what
    // has that name: 0, or the errno value of the close or the rename that
    // failed, the file then staying under its hidden name.
    int rename_over(const std::string& name);
    // It again, for reading: after a rename_over that failed.
    Descriptor reopen() const;

private:
    void remove();

    int folder_;
    std::string name_;
    Descriptor fd_;
    std::optional<pc::FatalSignals> signals_;
};

}  // namespace output
