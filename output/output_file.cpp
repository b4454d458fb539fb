#include "output/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "output/extended_attributes.h"
#include "output/output_path.h"
#include "output/rewrite_in_place.h"
#include "output/shell_quoted.h"

namespace output {

namespace {

// Bytes gathered before a write: the libraries hand over a few at a time.
constexpr std::size_t BUFFER_BYTES = 64 * 1024;

// The permission bits a file keeps when replaced.  Set-user-ID and
// set-group-ID are not carried over to new contents, as cp does not.
constexpr mode_t KEPT_MODE_BITS = 0777;

// The permissions a file created with open(2) would get.
mode_t default_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, const unsigned char* bytes, std::size_t size, int& error)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

OutputFile::OutputFile(const std::string& path, std::string_view what) : shown_(shell_quoted(path))
{
    buffer_.reserve(BUFFER_BYTES);
    if (path == STANDARD_OUTPUT) {
        shown_ = "standard output";
        // A file's bytes on a terminal are no file, only a screen of noise
        // that may change the terminal's modes: refused, as gzip refuses to
        // write compressed data there.
        if (::isatty(STDOUT_FILENO)) {
            throw OutputError(std::string(what) +
                              " is not written to a terminal: redirect standard output, or give -o FILE");
        }
        fd_ = STDOUT_FILENO;
        return;
    }
    // What is there, opened as it is, links followed and nothing made:
    // writing it must be allowed, and its kind says how it is written.  A
    // FIFO waits here for its reader.
    target_ = Descriptor(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    struct stat existing {};
    if (target_.open() ? ::fstat(target_.get(), &existing) != 0 : errno != ENOENT) {
        throw OutputError(shown_, errno);
    }
    if (target_.open() && !S_ISREG(existing.st_mode)) {
        fd_ = target_.get();
        return;
    }
    const OutputPath at = follow_links(path, shown_);
    name_ = at.name;
    folder_ = Descriptor(::open(at.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder_.open()) {
        throw OutputError(shown_, errno);
    }
    if (!target_.open()) {
        temporary_.emplace(folder_.get(), name_, shown_);
        fd_ = temporary_->fd();
        way_ = Way::renamed_over;
        if (::fchmod(fd_, default_mode()) != 0) {
            throw OutputError(shown_, errno);
        }
        return;
    }
    if (stage_replacement(existing)) {
        way_ = Way::renamed_over;
    } else {
        hold_in_memory();
    }
}

bool OutputFile::stage_replacement(const struct stat& existing)
{
    // Renamed over the file only when the new one is that file in all but
    // its bytes: the only name of it (no hard links), the one the links end
    // at (not a name /proc makes up), made beside it (the folder may be
    // written), and given its owner and group (which only root or its owner
    // may give), its mode, its ACL and its user attributes.
    struct stat named {};
    if (::fstatat(folder_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(named, existing) ||
        existing.st_nlink != 1) {
        return false;
    }
    try {
        temporary_.emplace(folder_.get(), name_, shown_);
    } catch (const OutputError& e) {
        // A folder that the user may not write in (another user's, or one on
        // a read-only file system with the file mounted from elsewhere).
        if (e.error() == EACCES || e.error() == EPERM || e.error() == EROFS) {
            return false;
        }
        throw;
    }
    fd_ = temporary_->fd();
    if (::fchown(fd_, existing.st_uid, existing.st_gid) == 0 && ::fchmod(fd_, existing.st_mode & KEPT_MODE_BITS) == 0 &&
        copy_extended_attributes(target_.get(), fd_)) {
        return true;
    }
    temporary_.reset();
    return false;
}

void OutputFile::hold_in_memory()
{
    way_ = Way::rewritten_in_place;
    memory_ = memory_file(shown_);
    fd_ = memory_.get();
}

bool OutputFile::write(const void* bytes, std::size_t size) noexcept
{
    if (error_ != 0) {
        return false;
    }
    const auto* from = static_cast<const unsigned char*>(bytes);
    if (buffer_.size() + size > BUFFER_BYTES && !flush()) {
        return false;
    }
    if (size >= BUFFER_BYTES) {
        return write_all(fd_, from, size, error_);
    }
    buffer_.insert(buffer_.end(), from, from + size);
    return true;
}

bool OutputFile::flush() noexcept
{
    const bool written = error_ == 0 && write_all(fd_, buffer_.data(), buffer_.size(), error_);
    buffer_.clear();
    return written;
}

void OutputFile::commit()
{
    if (!flush()) {
        throw write_error();
    }
    switch (way_) {
    case Way::as_it_is:
        if (!target_.close()) {
            throw OutputError(shown_, errno);
        }
        break;
    case Way::renamed_over: rename_over(); break;
    case Way::rewritten_in_place: rewrite_in_place(std::move(target_), memory_.get(), shown_); break;
    }
}

void OutputFile::rename_over()
{
    const int error = temporary_->rename_over(name_);
    if (error == 0) {
        target_.close();
        return;
    }
    // The name is a mount point (EBUSY: a file mounted on its own) or the
    // file system will not rename onto it (EXDEV): the new content is written
    // into the file instead, from memory, so that the disk holding the
    // temporary file need not hold it twice.
    if ((error != EBUSY && error != EXDEV) || !target_.open()) {
        throw OutputError(shown_, error);
    }
    const Descriptor written = temporary_->reopen();
    if (!written.open()) {
        throw OutputError(shown_, errno);
    }
    memory_ = copy_to_memory(written.get(), shown_);
    temporary_.reset();
    rewrite_in_place(std::move(target_), memory_.get(), shown_);
}

}  // namespace output
