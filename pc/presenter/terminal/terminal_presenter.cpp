// The terminal presenters: the picture drawn in half blocks and dots on the
// alternate screen, as large as the terminal lets it be, keys decoded from
// the terminal's bytes.  Between frames the PC waits here, in ppoll(2) on
// the terminal and on the session's signal pipe, so that keys are read and
// a resize or a return from suspension is redrawn while the program pauses.
#include "pc/presenter/terminal/terminal_presenter.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "pc/presenter/headless_presenter.h"
#include "pc/presenter/terminal/cell_picture.h"
#include "pc/presenter/terminal/color.h"
#include "pc/presenter/terminal/key_decoder.h"
#include "pc/presenter/terminal/key_terminal.h"
#include "pc/presenter/terminal/screen_encoder.h"
#include "pc/presenter/terminal/terminal_session.h"
#include "pc/presenter/terminal/terminfo_entry.h"
#include "pc/text/cp932.h"

namespace pc {

namespace {

using terminal::KeyTerminal;
using terminal::TerminalSession;

// The decoder's Esc timeout runs on real time whatever clock the PC uses.
Clock::duration input_now() { return std::chrono::steady_clock::now().time_since_epoch(); }

// Keys from the terminal through the decoder.
class Keyboard {
public:
    Keyboard(TerminalSession& session, int fd)
        : session_(session), fd_(fd), decoder_([](std::string_view typed) { return text::locale_to_cp932(typed); })
    {
    }

    // What poll should watch for keys; -1 (which poll skips) when there is
    // nothing to read: no terminal, or one that another job reads.
    int poll_fd() const { return fd_ >= 0 && session_.holds_terminal() ? fd_ : -1; }

    std::optional<Clock::duration> deadline() const { return decoder_.deadline(); }

    // Takes what the terminal has sent once poll found it readable (raw
    // mode with VMIN 0: a read returns what is there, or nothing when
    // another reader took it first), and lets an Esc whose time is up
    // become a key; true if that made a key where none waited.  A terminal
    // that hung up ends the run.
    bool read_typed(bool readable, bool hung_up)
    {
        // A read in the background would stop the process with SIGTTIN.
        if (fd_ < 0 || !session_.holds_terminal()) {
            return false;
        }
        if (hung_up) {
            session_.lose(terminal::HUNG_UP);
        }
        const bool had_keys = !decoder_.empty();
        if (readable) {
            std::array<char, 256> buffer{};
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n > 0) {
                decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), input_now());
            } else if (n < 0 && errno == EIO) {
                session_.lose(terminal::HUNG_UP);
            }
        }
        decoder_.advance(input_now());
        return !had_keys && !decoder_.empty();
    }

    // Hands the keys decoded so far to keys.
    void hand_over(KeyBuffer& keys)
    {
        std::string codes;
        while (const auto code = decoder_.next()) {
            codes.push_back(static_cast<char>(*code));
        }
        keys.press(codes);
    }

private:
    TerminalSession& session_;
    int fd_ = -1;
    terminal::KeyDecoder decoder_;
};

// Which of the session's signal pipe and the keyboard are readable after
// one ppoll(2) with a timeout of timeout_ns (nanoseconds, none when
// negative); a signal in between finds neither.
struct Readable {
    bool events = false;
    bool keys = false;
    bool keys_hung_up = false;
};

Readable poll_input(const TerminalSession& session, const Keyboard& keyboard, long long timeout_ns)
{
    std::array<pollfd, 2> fds{pollfd{session.event_fd(), POLLIN, 0}, pollfd{keyboard.poll_fd(), POLLIN, 0}};
    constexpr long long NS_PER_SECOND = 1'000'000'000;
    const timespec timeout{static_cast<time_t>(timeout_ns / NS_PER_SECOND),
                           static_cast<long>(timeout_ns % NS_PER_SECOND)};
    if (::ppoll(fds.data(), fds.size(), timeout_ns < 0 ? nullptr : &timeout, nullptr) <= 0) {
        return {};
    }
    constexpr short READABLE = POLLIN | POLLHUP | POLLERR;
    constexpr short HUNG_UP = POLLHUP | POLLERR | POLLNVAL;
    return {(fds[0].revents & READABLE) != 0, (fds[1].revents & POLLIN) != 0, (fds[1].revents & HUNG_UP) != 0};
}

// What signals told the session, looked for when ppoll found the pipe
// readable, and whenever the session has something to look at: a job in
// the background learns that it is in front again only by looking.
TerminalSession::Events signal_events(TerminalSession& session, const Readable& readable)
{
    return readable.events || session.look_every() ? session.take_events() : TerminalSession::Events{};
}

// Blocks until deadline, a new key, or news from a signal, which
// on_events handles; returns early for the latter two.  Each round is one
// ppoll to the nearer of the deadline and an Esc's timeout, and only what
// it found readable is read.  True when it polled: what was typed is then
// in the keyboard already, as of its return.
template <typename OnEvents>
bool wait_for_input(TerminalSession& session, Keyboard& keyboard, Clock& clock, Clock::duration deadline,
                    OnEvents on_events)
{
    for (bool polled = false;; polled = true) {
        const Clock::duration now = clock.now();
        if (now >= deadline) {
            return polled;
        }
        Clock::duration timeout = deadline - now;
        if (const auto esc_deadline = keyboard.deadline()) {
            timeout = std::max(Clock::duration::zero(), std::min(timeout, *esc_deadline - input_now()));
        }
        if (const auto look_every = session.look_every()) {
            timeout = std::min<Clock::duration>(timeout, *look_every);
        }
        const Readable readable = poll_input(session, keyboard, timeout.count());
        const TerminalSession::Events events = signal_events(session, readable);
        if (events.resized || events.continued) {
            on_events(events);
            return true;
        }
        if ((readable.keys || readable.keys_hung_up || keyboard.deadline()) &&
            keyboard.read_typed(readable.keys, readable.keys_hung_up)) {
            return true;
        }
    }
}

// The keys typed into keys.  Right after a wait that polled, they are in
// the keyboard already, so that a step costs that wait's one ppoll; else
// one ppoll that does not wait looks, the signals' news to on_events first.
template <typename OnEvents>
void take_typed(TerminalSession& session, Keyboard& keyboard, bool just_polled, KeyBuffer& keys, OnEvents on_events)
{
    if (!just_polled) {
        const Readable readable = poll_input(session, keyboard, 0);
        on_events(signal_events(session, readable));
        keyboard.read_typed(readable.keys, readable.keys_hung_up);
    }
    keyboard.hand_over(keys);
}

// What terminfo says of the terminal on fd, which must be able to put the
// cursor on any cell: the picture is drawn by cells.
terminal::TerminfoEntry drawable_terminfo(int fd)
{
    const terminal::TerminfoEntry entry = terminal::read_terminfo(fd);
    if (!entry.moves_cursor) {
        const char* type = std::getenv("TERM");
        throw TerminalCannotDraw("TERM=" + std::string(type != nullptr ? type : "") + " cannot move the cursor");
    }
    return entry;
}

class TerminalPresenter final : public Presenter {
public:
    explicit TerminalPresenter(terminal::CellLook look)
        : session_(STDOUT_FILENO, keys_.fd()), keyboard_(session_, keys_.fd()),
          reducer_(terminal::detect_color_depth(std::getenv("COLORTERM"), std::getenv("TERM"), terminfo_.colors)),
          encoder_(reducer_), picture_(look)
    {
        fit_to_terminal();
    }

    // The cell picture counts color numbers and looks the palette up.
    bool reads_rgb() const override { return false; }

    // A signal's news waits for the next wait or key poll, which look at
    // the pipe when it is readable: a present costs one write.
    void present(const Frame& frame) override
    {
        picture_.update(frame, reducer_);
        has_picture_ = true;
        draw();
    }

    void wait(Clock& clock, Clock::duration deadline) override
    {
        just_polled_ = wait_for_input(session_, keyboard_, clock, deadline,
                                      [this](const TerminalSession::Events& events) { handle(events); });
    }

    void take_keys(KeyBuffer& keys) override
    {
        take_typed(session_, keyboard_, std::exchange(just_polled_, false), keys,
                   [this](const TerminalSession::Events& events) { handle(events); });
    }

    void restore() override { session_.restore(); }

private:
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
    // A job stopped is not told of a resize (the terminal tells only the
    // job in front): its size is read again when it is continued.
    void handle(const TerminalSession::Events& events)
    {
        if (events.resized || events.continued) {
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

    // Read first, so that a terminal that cannot show the picture is told
    // so before anything is written to it.
    terminal::TerminfoEntry terminfo_ = drawable_terminfo(STDOUT_FILENO);
    KeyTerminal keys_{STDOUT_FILENO};
    TerminalSession session_;
    Keyboard keyboard_;
    terminal::ColorReducer reducer_;
    terminal::ScreenEncoder encoder_;
    terminal::CellPicture picture_;
    bool has_picture_ = false;
    bool just_polled_ = false;
    std::string output_;
};

class TerminalKeyboardPresenter final : public Presenter {
public:
    explicit TerminalKeyboardPresenter(std::unique_ptr<KeyTerminal> keys)
        : keys_(std::move(keys)), session_(-1, keys_->fd()), keyboard_(session_, keys_->fd())
    {
    }

    bool has_screen() const override { return false; }
    void present(const Frame&) override {}

    void wait(Clock& clock, Clock::duration deadline) override
    {
        just_polled_ = wait_for_input(session_, keyboard_, clock, deadline, [](const TerminalSession::Events&) {});
    }

    void take_keys(KeyBuffer& keys) override
    {
        take_typed(session_, keyboard_, std::exchange(just_polled_, false), keys,
                   [](const TerminalSession::Events&) {});
    }

    void restore() override { session_.restore(); }

private:
    std::unique_ptr<KeyTerminal> keys_;
    TerminalSession session_;
    Keyboard keyboard_;
    bool just_polled_ = false;
};

}  // namespace

std::unique_ptr<Presenter> make_terminal_presenter(terminal::CellLook look)
{
    return std::make_unique<TerminalPresenter>(look);
}

std::unique_ptr<Presenter> make_terminal_keyboard_presenter()
{
    auto keys = std::make_unique<KeyTerminal>(-1);
    if (keys->fd() < 0) {
        return std::make_unique<HeadlessPresenter>();
    }
    return std::make_unique<TerminalKeyboardPresenter>(std::move(keys));
}

}  // namespace pc
