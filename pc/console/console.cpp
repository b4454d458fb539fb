#include "pc/console/console.h"

#include <unistd.h>

#include <cerrno>
#include <new>

#include "pc/text/cp932.h"

namespace pc {

namespace {

// Output is gathered and written in pieces of this size at most.
constexpr std::size_t FLUSH_THRESHOLD = 4096;

}  // namespace

Console::Console(int fd, ConsoleReader reader)
    : fd_(fd), transcode_((reader == ConsoleReader::person || isatty(fd) == 1) && !text::locale_is_cp932())
{
}

Console::~Console()
{
    // Left over only when the program ended by an exception, out of memory
    // perhaps: the rest is then lost rather than the process aborted.
    try {
        finish();
    } catch (const std::bad_alloc&) {
    }
}

void Console::write_all(std::string_view bytes)
{
    while (!bytes.empty() && !write_error_) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            write_error_ = std::error_code(errno, std::generic_category());
        } else if (n == 0) {
            write_error_ = std::make_error_code(std::errc::io_error);
        } else {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
}

void Console::write(std::string_view bytes)
{
    pending_.append(bytes);
    if (pending_.size() >= FLUSH_THRESHOLD) {
        flush();
    }
}

void Console::flush()
{
    if (pending_.empty()) {
        return;
    }
    if (!transcode_) {
        write_all(pending_);
        pending_.clear();
        return;
    }
    // A character split across two writes is converted once it is whole.
    std::size_t keep = incomplete_tail(pending_);
    std::string_view whole(pending_.data(), pending_.size() - keep);
    write_all(text::cp932_to_terminal(whole));
    pending_.erase(0, whole.size());
}

void Console::finish()
{
    flush();
    write_all(pending_);
    pending_.clear();
}

}  // namespace pc
