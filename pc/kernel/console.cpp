#include "pc/kernel/console.h"

#include <unistd.h>

#include <cerrno>

#include "pc/text/cp932.h"

namespace pc {

namespace {

// Output is gathered and written in pieces of this size at most.
constexpr std::size_t FLUSH_THRESHOLD = 4096;

void write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;  // DOS does not tell the program; neither do we
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

Console::Console(int fd)
    : fd_(fd), transcode_(isatty(fd) == 1 && !text::locale_is_cp932())
{
}

Console::~Console() { finish(); }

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
        write_all(fd_, pending_);
        pending_.clear();
        return;
    }
    // A character split across two writes is converted once it is whole.
    std::size_t keep = incomplete_tail(pending_);
    std::string_view whole(pending_.data(), pending_.size() - keep);
    write_all(fd_, text::cp932_to_terminal(whole));
    pending_.erase(0, whole.size());
}

void Console::finish()
{
    flush();
    write_all(fd_, pending_);
    pending_.clear();
}

}  // namespace pc
