// The sign running in-process on an emulated PC with a virtual clock, a font
// that makes up patterns, scripted keys, and standard output in a file.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/clock/clock.h"
#include "pc/console/console.h"
#include "pc/pc.h"
#include "pc/presenter/presenter.h"

namespace ravik_test {

using namespace std::chrono_literals;

struct ScriptedKey {
    pc::Clock::duration at;           // typed at this virtual time
    std::vector<std::uint8_t> codes;  // as DOS direct console input returns them
};

class SignMachine {
public:
    SignMachine();
    ~SignMachine();

    // Runs the sign with these arguments (CP932; argv[0] added) until it
    // exits; returns its exit code, or nothing when the test switched the
    // PC off first.
    std::optional<std::uint8_t> run(std::initializer_list<std::string> arguments);

    pc::Pc& pc() { return *pc_; }
    pc::VirtualClock& clock() { return clock_; }

    void type(ScriptedKey key) { keys_.push_back(std::move(key)); }
    // Called at every pause the sign takes, with the virtual time it began.
    void on_pause(std::function<void()> observer) { pause_observer_ = std::move(observer); }
    // The font: by default every code gets a pattern made from the code.
    using Font = std::function<bool(std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t*)>;
    Font font;

    const std::vector<std::uint16_t>& font_requests() const { return font_requests_; }
    int presenters_attached() const { return presenters_attached_; }
    bool presenter_restored() const { return presenter_restored_; }
    std::string standard_output();
    int pauses() const { return pauses_; }

private:
    class ScriptedPresenter;

    pc::VirtualClock clock_;
    std::deque<ScriptedKey> keys_;
    std::function<void()> pause_observer_;
    std::vector<std::uint16_t> font_requests_;
    int presenters_attached_ = 0;
    bool presenter_restored_ = false;
    int pauses_ = 0;
    int stdout_fd_ = -1;
    std::unique_ptr<pc::Console> console_;
    std::unique_ptr<pc::Pc> pc_;
};

// The 4-bit color of every pixel of the VGA's current picture.
std::vector<std::uint8_t> picture_colors(pc::Pc& pc);

}  // namespace ravik_test
