// No monitor at all: the VGA runs and nothing is drawn.  Console input is
// standard input as it stands, a file or a pipe, or nothing ever, so that
// a program runs on until something outside ends it.  Waits sleep on the
// clock they are given: a real one for the program and a benchmark, a
// virtual one for a recording.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/console/stdin_bytes.h"
#include "pc/presenter/presenter.h"

namespace pc {

class HeadlessPresenter final : public Presenter {
public:
    // No key ever comes.
    HeadlessPresenter() = default;
    // Keys are the bytes of fd, the next one at each poll, and at its end
    // Ctrl+Z.
    explicit HeadlessPresenter(int fd) : input_(fd) {}

    bool has_screen() const override { return false; }
    void present(const Frame&) override {}
    void wait(Clock& clock, Clock::duration deadline) override { clock.sleep_until(deadline); }
    std::optional<std::uint8_t> read_key() override { return input_ ? input_->next() : std::nullopt; }
    void restore() override {}

private:
    std::optional<StdinBytes> input_;
};

}  // namespace pc
