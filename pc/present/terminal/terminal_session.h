// The terminal as the PC borrows it: its line discipline in raw-ish mode
// and, when it shows the picture, its alternate screen with the cursor
// hidden.  One session exists at a time; it gives everything back when it
// ends, at restore(), or when a signal ends or stops the process.
//
// A signal handler may call only async-signal-safe functions, so the bytes
// that restore the screen are built before any handler is installed, and a
// handler just write(2)s them, tcsetattr(3)s the saved modes back and
// raises the signal again with its default action: the process then dies
// (or stops) of that signal, as the shell expects.  SIGWINCH and SIGCONT
// only tell the host, through a self-pipe its poll(2) watches; after SIGCONT
// in the foreground the handler puts raw mode and the alternate screen back
// at once.  A job continued in the background leaves the terminal to the
// shell: it neither draws nor reads keys until it is in front again.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "pc/host/fatal_signals.h"

namespace pc::terminal {

enum class SessionKind {
    screen,    // alternate screen, cursor hidden, keys in raw mode
    keyboard,  // keys in raw mode only; the screen is left alone
};

inline constexpr std::chrono::milliseconds FOREGROUND_CHECK{100};

class TerminalSession {
public:
    // tty_fd: the terminal whose modes change.  With keys_from_tty false the
    // keys come from elsewhere, so only echo and line editing go: Ctrl+C
    // still interrupts.  With it true, Ctrl+C and Ctrl+\ arrive as the bytes
    // 03h and 1Ch (DOS reads them as keys) while Ctrl+Z still suspends.
    TerminalSession(SessionKind kind, int tty_fd, int output_fd, bool keys_from_tty);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Gives the terminal back; harmless when it is back already.
    void restore();

    // Readable when a signal has news; take_events drains it.  A job in the
    // background is told of nothing when the shell brings it to the front
    // again: take_events must be called every FOREGROUND_CHECK then.
    int event_fd() const;
    struct Events {
        bool resized = false;
        bool continued = false;
    };
    Events take_events();

    // The terminal is in this session's modes: this job is in the
    // foreground and may draw and read keys.
    bool holds_terminal() const;

    // Writes all of bytes to the output, across short writes and signals;
    // nothing while another job holds the terminal.
    void write(std::string_view bytes) const;

private:
    bool active_ = false;
    std::optional<FatalSignals> fatal_signals_;
};

}  // namespace pc::terminal
