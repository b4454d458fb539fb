#include "pc/host/headless_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

namespace {

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(int fd) : fd_(fd) {}

    bool has_screen() const override { return false; }
    void present(const Frame&) override {}
    void wait(Clock& clock, Clock::duration deadline) override { clock.sleep_until(deadline); }
    void restore() override {}

    std::optional<std::uint8_t> read_key() override
    {
        if (at_end_) {
            return std::nullopt;
        }
        // A pipe whose writer has not written yet is no key, not the end.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) {
            return std::nullopt;
        }
        unsigned char byte = 0;
        ssize_t n = 0;
        do {
            n = ::read(fd_, &byte, 1);
        } while (n < 0 && errno == EINTR);
        if (n == 1) {
            return byte;
        }
        if (n == 0 || errno != EAGAIN) {
            at_end_ = true;
        }
        return std::nullopt;
    }

private:
    int fd_ = -1;
    bool at_end_ = false;
};

}  // namespace

std::unique_ptr<Host> make_headless_host(int fd) { return std::make_unique<HeadlessHost>(fd); }

}  // namespace pc
