#include "tests/support/sign_machine.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "pc/kernel/program.h"
#include "pc/vga/frame.h"

namespace ravik_test {

class SignMachine::ScriptedPresenter final : public pc::Presenter {
public:
    explicit ScriptedPresenter(SignMachine& m) : m_(m) {}

    bool has_screen() const override { return false; }
    void present(const pc::Frame&) override {}

    void wait(pc::Clock& clock, pc::Clock::duration deadline) override
    {
        ++m_.pauses_;
        if (m_.pause_observer_) {
            m_.pause_observer_();
        }
        clock.sleep_until(deadline);
    }

    std::optional<std::uint8_t> read_key() override
    {
        if (queued_.empty() && !m_.keys_.empty() && m_.keys_.front().at <= m_.clock_.now()) {
            for (std::uint8_t c : m_.keys_.front().codes) {
                queued_.push_back(c);
            }
            m_.keys_.pop_front();
        }
        if (queued_.empty()) {
            return std::nullopt;
        }
        std::uint8_t c = queued_.front();
        queued_.pop_front();
        return c;
    }

    void restore() override { m_.presenter_restored_ = true; }

private:
    SignMachine& m_;
    std::deque<std::uint8_t> queued_;
};

SignMachine::SignMachine()
{
    font = [](std::uint16_t code, std::uint8_t, std::uint8_t, std::uint8_t* destination) {
        for (int i = 0; i < 32; ++i) {
            destination[i] = static_cast<std::uint8_t>(code >> (i % 2 == 0 ? 8 : 0));
        }
        return true;
    };
    stdout_fd_ = memfd_create("stdout", 0);
    console_ = std::make_unique<pc::Console>(stdout_fd_);
    pc_ = std::make_unique<pc::Pc>(pc::Pc::Devices{
        .clock = &clock_,
        .font =
            [this](std::uint16_t code, std::uint8_t width, std::uint8_t height, std::uint8_t* destination) {
                font_requests_.push_back(code);
                return font(code, width, height, destination);
            },
        .console = console_.get(),
        .attach_presenter = [this]() -> std::unique_ptr<pc::Presenter> {
            ++presenters_attached_;
            return std::make_unique<ScriptedPresenter>(*this);
        },
    });
    // For the tests that call the sign's procedures themselves.
    pc::plug_in(pc_.get());
    pc::load_program();
}

SignMachine::~SignMachine()
{
    pc_.reset();
    console_.reset();
    if (stdout_fd_ >= 0) {
        close(stdout_fd_);
    }
}

std::optional<std::uint8_t> SignMachine::run(std::initializer_list<std::string> arguments)
{
    std::vector<std::string> words{"RAVIK.EXE"};
    words.insert(words.end(), arguments);
    return pc::run_program(*pc_, pc::CommandLine(std::move(words)));
}

std::string SignMachine::standard_output()
{
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    off_t at = 0;
    while ((n = pread(stdout_fd_, buffer, sizeof buffer, at)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return out;
}

std::vector<std::uint8_t> picture_colors(pc::Pc& pc)
{
    pc::Frame frame;
    pc.vga().scanout(frame);
    return frame.colors;
}

}  // namespace ravik_test
