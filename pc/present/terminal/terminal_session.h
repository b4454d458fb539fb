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
// the handler puts raw mode and the alternate screen back at once.
#pragma once

#include <string_view>

namespace pc::terminal {

enum class SessionKind {
    screen,    // alternate screen, cursor hidden, keys in raw mode
    keyboard,  // keys in raw mode only; the screen is left alone
};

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

    // Readable when a signal has news; take_events drains it.
    int event_fd() const;
    struct Events {
        bool resized = false;
        bool continued = false;
    };
    Events take_events();

    // Writes all of bytes to the output, across short writes and signals.
    void write(std::string_view bytes) const;

private:
    bool active_ = false;
};

}  // namespace pc::terminal
