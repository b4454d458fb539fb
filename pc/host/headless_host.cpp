#include "pc/host/headless_host.h"

#include "pc/host/stdin_bytes.h"

namespace pc {

namespace {

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(int fd) : input_(fd) {}

    bool has_screen() const override { return false; }
    void present(const Frame&) override {}
    void wait(Clock& clock, Clock::duration deadline) override { clock.sleep_until(deadline); }
    std::optional<std::uint8_t> read_key() override { return input_.next(); }
    void restore() override {}

private:
    StdinBytes input_;
};

}  // namespace

std::unique_ptr<Host> make_headless_host(int fd) { return std::make_unique<HeadlessHost>(fd); }

}  // namespace pc
