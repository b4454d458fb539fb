// The terminals the PC borrows: the screen, switched to its alternate
// screen with the cursor hidden, and the keyboard, whose line discipline
// goes into raw-ish mode.  Mostly the two are one terminal; either may be
// missing (the picture goes to a file, or no terminal gives keys), and the
// screen may be a terminal of another session (ravik > /dev/pts/3).  One
// session exists at a time; it gives everything back when it ends, at
// restore(), or when a signal ends or stops the process.
//
// Job control decides when a terminal may be taken: only while this process
// is in its foreground process group, as a job in the background would be
// stopped by SIGTTOU, or write over what the shell shows.  A terminal of
// another session, where that does not apply, is only ever drawn on, never
// put into raw mode.  A terminal is given back by the same rule: its modes
// while this process is in front (behind, they are the shell's), and the
// screen whenever it shows what this process put there.
//
// A signal handler may call only async-signal-safe functions, so the bytes
// that restore the screen are built before any handler is installed, and a
// handler just write(2)s them, tcsetattr(3)s the saved modes back and
// raises the signal again with its default action: the process then dies
// (or stops) of that signal, as the shell expects.  The bytes go out
// without blocking, for a short while at most, since a terminal that has
// stopped reading must not keep the process alive.  SIGWINCH and SIGCONT
// only tell the presenter, through a self-pipe its poll(2) watches; after SIGCONT
// in the foreground the handler puts raw mode and the alternate screen back
// at once.  A job continued in the background leaves the terminal to the
// shell: it neither draws nor reads keys until it is in front again.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "pc/presenter/fatal_signals.h"

namespace pc::terminal {

inline constexpr std::chrono::milliseconds FOREGROUND_CHECK{100};

class TerminalSession {
public:
    // screen_fd: the terminal drawn on, or -1.  keys_fd: the terminal keys
    // are read from, or -1; in its raw mode Ctrl+C and Ctrl+\ arrive as the
    // bytes 03h and 1Ch (DOS reads them as keys) while Ctrl+Z still
    // suspends.
    TerminalSession(int screen_fd, int keys_fd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Gives the terminals back; harmless when they are back already.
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

    // The terminals are in this session's modes: this job is in the
    // foreground and may draw and read keys.
    bool holds_terminal() const;

    // Writes all of bytes to the screen, across short writes and signals;
    // nothing while another job holds the terminal.
    void write(std::string_view bytes) const;

private:
    bool active_ = false;
    std::optional<FatalSignals> fatal_signals_;
};

}  // namespace pc::terminal
