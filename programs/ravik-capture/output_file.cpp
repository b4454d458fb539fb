/*
 * Builds a file under a temporary name beside its target and renames it into place on commit. The
 * constructor creates the temporary file and sets handlers for the ending signals; commit renames
 * it, while a destructor reached without commit deletes it, and both put the default signal
 * actions back. The handler finds the name in one static buffer, which holds a single file's name
 * at a time.
 */
#include "programs/ravik-capture/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace capture {

namespace {

// The permissions a file created with open(2) would get: mkstemp gives 0600.
mode_t default_mode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file's name for the handler, which may call only
// async-signal-safe functions: unlink, signal, raise.
char temporary_for_handler[4096];

extern "C" void remove_temporary_and_end(int signal_number)
{
    unlink(temporary_for_handler);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void remove_on_signals(const std::string& temporary)
{
    if (temporary.size() >= sizeof temporary_for_handler) {
        return;
    }
    // The name is complete, terminator included, before a handler that reads it is set.
    temporary.copy(temporary_for_handler, temporary.size());
    temporary_for_handler[temporary.size()] = '\0';
    for (int s : ENDING_SIGNALS) {
        std::signal(s, remove_temporary_and_end);
    }
}

void keep_on_signals()
{
    for (int s : ENDING_SIGNALS) {
        std::signal(s, SIG_DFL);
    }
}

}  // namespace

std::string cannot_write(const std::string& path, int error)
{
    return "cannot write " + path + ": " + std::strerror(error);
}

OutputFile::OutputFile(std::string path) : path_(std::move(path))
{
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // For "out/a.gif" the pattern is "out/.a.gif.XXXXXX": the same folder keeps the rename within
    // one file system.
    temporary_ = folder + "." + name + ".XXXXXX";
    std::vector<char> pattern(temporary_.begin(), temporary_.end());
    pattern.push_back('\0');
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        throw OutputError(cannot_write(path_, errno));
    }
    temporary_.assign(pattern.data());
    remove_on_signals(temporary_);
    if (fchmod(fd_, default_mode()) != 0) {
        // Saved first, as the cleanup calls may change errno. The destructor does not run for a
        // constructor that throws, so the cleanup is done here.
        const int error = errno;
        close(fd_);
        unlink(temporary_.c_str());
        keep_on_signals();
        fd_ = -1;
        throw OutputError(cannot_write(path_, error));
    }
}

OutputFile::~OutputFile()
{
    if (fd_ >= 0) {
        close(fd_);
        unlink(temporary_.c_str());
        keep_on_signals();
    }
}

void OutputFile::commit()
{
    const int fd = fd_;
    // From here the destructor does nothing, so the descriptor is not closed twice.
    fd_ = -1;
    const bool closed = close(fd) == 0;
    const int close_error = errno;
    const bool renamed = closed && rename(temporary_.c_str(), path_.c_str()) == 0;
    // Taken before unlink can overwrite errno: rename's error if close succeeded, otherwise
    // close's.
    const int error = closed ? errno : close_error;
    if (!renamed) {
        unlink(temporary_.c_str());
    }
    keep_on_signals();
    if (!renamed) {
        throw OutputError(cannot_write(path_, error));
    }
}

}  // namespace capture
