#include "pc/kernel/console.h"

#include <unistd.h>

#include <cerrno>

#include "pc/text/cp932.h"

namespace pc {

namespace {

// Lead bytes of CP932's double-byte characters.
constexpr bool is_lead_byte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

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

// How many bytes at the end of text are the first half of a character.
std::size_t incomplete_tail(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_lead_byte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 == text.size()) {
                return 1;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return 0;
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
