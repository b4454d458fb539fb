// The terminal hosts: the picture drawn in half blocks and dots on the
// alternate screen, as large as the terminal lets it be, keys decoded from
// the terminal's bytes.  Between frames the PC waits here, in poll(2) on
// the terminal and on the session's signal pipe, so that keys are read and
// a resize or a return from suspension is redrawn while the program pauses.
#include "pc/present/terminal/terminal_host.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "pc/host/stdin_bytes.h"
#include "pc/present/terminal/cell_picture.h"
#include "pc/present/terminal/colour.h"
#include "pc/present/terminal/key_decoder.h"
#include "pc/present/terminal/screen_encoder.h"
#include "pc/present/terminal/terminal_session.h"
#include "pc/present/terminal/terminfo_colours.h"
#include "pc/text/cp932.h"

namespace pc {

namespace {

using terminal::TerminalSession;

// The decoder's Esc timeout runs on real time whatever clock the PC uses.
Clock::duration input_now() { return std::chrono::steady_clock::now().time_since_epoch(); }

int poll_timeout_ms(Clock::duration timeout)
{
    if (timeout <= Clock::duration::zero()) {
        return 0;
    }
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
    return static_cast<int>(std::min<long long>(ms, 60'000));
}

// Keys from the terminal through the decoder, or the bytes of a redirected
// standard input as they come, one per poll, undecoded.
class Keyboard {
public:
    Keyboard(const TerminalSession& session, int fd, bool from_tty)
        : session_(session), fd_(fd), from_tty_(from_tty), raw_(fd), decoder_([](std::string_view typed) { return text::locale_to_cp932(typed); })
    {
    }

    // What poll should watch for keys; -1 (which poll skips) when keys are
    // fetched only at read_key: a file at its end would be readable forever,
    // and so would a terminal that another job reads.
    int poll_fd() const { return from_tty_ && !at_end_ && session_.holds_terminal() ? fd_ : -1; }

    std::optional<Clock::duration> deadline() const { return decoder_.deadline(); }

    // Reads what the terminal has sent, without blocking; true if that made
    // a key where none waited, or a Ctrl+C.
    bool pump()
    {
        // A read in the background would stop the process with SIGTTIN.
        if (!from_tty_ || !session_.holds_terminal()) {
            return false;
        }
        const bool had_keys = !decoder_.empty();
        const int ctrl_c_before = decoder_.ctrl_c_count();
        std::array<char, 256> buffer{};
        while (!at_end_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) {
                break;
            }
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n > 0) {
                decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), input_now());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                at_end_ = true;  // hung up
            }
        }
        decoder_.advance(input_now());
        return (!had_keys && !decoder_.empty()) || decoder_.ctrl_c_count() != ctrl_c_before;
    }

    // Ctrl+C is a key the program reads when it polls; a second one before
    // the program ends is the way out of a program that does not, or not
    // for a long while (a pause of /w-1 lasts 71 minutes).
    bool second_ctrl_c() const { return decoder_.ctrl_c_count() >= 2; }

    std::optional<std::uint8_t> next()
    {
        if (from_tty_) {
            pump();
            return decoder_.next();
        }
        return raw_.next();
    }

private:
    const TerminalSession& session_;
    int fd_ = -1;
    bool from_tty_ = false;
    bool at_end_ = false;
    StdinBytes raw_;
    terminal::KeyDecoder decoder_;
};

// Blocks until deadline, a new key, or news from a signal, which
// on_events handles; returns early for the latter two.
template <typename OnEvents>
void wait_for_input(TerminalSession& session, Keyboard& keyboard, Clock& clock, Clock::duration deadline,
                    OnEvents on_events)
{
    for (;;) {
        const bool new_key = keyboard.pump();
        const TerminalSession::Events events = session.take_events();
        if (events.resized || events.continued) {
            on_events(events);
            return;
        }
        if (new_key) {
            return;
        }
        const Clock::duration now = clock.now();
        if (now >= deadline) {
            return;
        }
        Clock::duration timeout = deadline - now;
        if (const auto esc_deadline = keyboard.deadline()) {
            timeout = std::min(timeout, *esc_deadline - input_now());
        }
        if (!session.holds_terminal()) {
            timeout = std::min<Clock::duration>(timeout, terminal::FOREGROUND_CHECK);
        }
        std::array<pollfd, 2> fds{pollfd{session.event_fd(), POLLIN, 0}, pollfd{keyboard.poll_fd(), POLLIN, 0}};
        ::poll(fds.data(), fds.size(), poll_timeout_ms(timeout));
    }
}

class TerminalHost final : public Host {
public:
    TerminalHost()
        : session_(terminal::SessionKind::screen, tty_fd(), STDOUT_FILENO, stdin_is_tty()),
          keyboard_(session_, STDIN_FILENO, stdin_is_tty()),
          reducer_(terminal::detect_colour_depth(std::getenv("COLORTERM"), std::getenv("TERM"),
                                                 terminal::terminfo_colours(STDOUT_FILENO))),
          encoder_(reducer_)
    {
        fit_to_terminal();
    }

    void present(const Frame& frame) override
    {
        handle(session_.take_events());
        picture_.update(frame, reducer_);
        has_picture_ = true;
        draw();
    }

    void wait(Clock& clock, Clock::duration deadline) override
    {
        wait_for_input(session_, keyboard_, clock, deadline,
                       [this](const TerminalSession::Events& events) { handle(events); });
    }

    std::optional<std::uint8_t> read_key() override
    {
        handle(session_.take_events());
        return keyboard_.next();
    }

    bool quit_requested() const override { return keyboard_.second_ctrl_c(); }
    void restore() override { session_.restore(); }

private:
    static bool stdin_is_tty() { return ::isatty(STDIN_FILENO) != 0; }
    static int tty_fd() { return stdin_is_tty() ? STDIN_FILENO : STDOUT_FILENO; }

    void fit_to_terminal()
    {
        // A terminal that does not say its size is taken as the VT100's.
        winsize size{};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
            size.ws_col = 80;
            size.ws_row = 24;
        }
        encoder_.resize(size.ws_col, size.ws_row);
        picture_.fit(size.ws_col, size.ws_row);
    }

    // However many signals came, one full redraw at the size there is now.
    void handle(const TerminalSession::Events& events)
    {
        if (events.resized) {
            fit_to_terminal();
        }
        if (events.continued) {
            encoder_.invalidate();
        }
        if (has_picture_ && (events.resized || events.continued)) {
            draw();
        }
    }

    void draw()
    {
        output_.clear();
        encoder_.encode(picture_, output_);
        session_.write(output_);
    }

    TerminalSession session_;
    Keyboard keyboard_;
    terminal::ColourReducer reducer_;
    terminal::ScreenEncoder encoder_;
    terminal::CellPicture picture_;
    bool has_picture_ = false;
    std::string output_;
};

class TerminalKeyboardHost final : public Host {
public:
    TerminalKeyboardHost()
        : session_(terminal::SessionKind::keyboard, STDIN_FILENO, -1, true), keyboard_(session_, STDIN_FILENO, true)
    {
    }

    bool has_screen() const override { return false; }
    void present(const Frame&) override {}

    void wait(Clock& clock, Clock::duration deadline) override
    {
        wait_for_input(session_, keyboard_, clock, deadline, [](const TerminalSession::Events&) {});
    }

    std::optional<std::uint8_t> read_key() override
    {
        session_.take_events();
        return keyboard_.next();
    }

    bool quit_requested() const override { return keyboard_.second_ctrl_c(); }
    void restore() override { session_.restore(); }

private:
    TerminalSession session_;
    Keyboard keyboard_;
};

}  // namespace

std::unique_ptr<Host> make_terminal_host() { return std::make_unique<TerminalHost>(); }

std::unique_ptr<Host> make_terminal_keyboard_host() { return std::make_unique<TerminalKeyboardHost>(); }

}  // namespace pc
