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
// put into raw mode, unless the process has no controlling terminal (su -c,
// setsid): it then reads its keys from the terminal it draws on, while
// whatever started it waits for it in front there (ForegroundWatch), and
// ends once another program is in front, since the keys typed are that
// program's then.  A terminal is given back by the same rule: its modes
// while this process is in front (behind, they are the shell's), and the
// screen whenever it shows what this process put there.
//
// The modes are changed by one program at a time (modes_lock.h): another one
// that reads keys from the same terminal (ravik A | ravik B) reads them in
// the holder's raw mode meanwhile, and takes the modes when the holder has
// put them back, looking every MODES_CHECK.  The raw mode's reads never
// block (VMIN 0), since of two readers woken by one key only one gets it.
//
// A signal handler may call only async-signal-safe functions, so the bytes
// that restore the screen are built before any handler is installed, and a
// handler just write(2)s them, tcsetattr(3)s the saved modes back and
// raises the signal again with its default action: the process then dies
// (or stops) of that signal, as the shell expects.  The bytes go out
// without blocking, for a short while at most, since a terminal that has
// stopped reading must not keep the process alive.  SIGWINCH and SIGCONT
// only tell the presenter, through a self-pipe its poll(2) watches; after
// SIGCONT the terminal is taken again by take_events, in the foreground.
// A job continued in the background leaves the terminal to the shell: it
// neither draws nor reads keys until it is in front again.
//
// A terminal that goes away (hung up, failing a read or a write) ends the
// run, as does another program in front on a terminal that is not the
// controlling one: TerminalLost, once what can be given back is.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pc/presenter/fatal_signals.h"
#include "pc/presenter/terminal/foreground_watch.h"

namespace pc::terminal {

inline constexpr std::chrono::milliseconds FOREGROUND_CHECK{100};
// Keys typed while no program holds the modes are echoed in the modes
// put back: the wait for the lock is kept short.
inline constexpr std::chrono::milliseconds MODES_CHECK{20};

// Why a terminal that reads or writes no more (EIO) has gone.
inline constexpr const char* HUNG_UP = "the terminal hung up";

class TerminalLost : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TerminalSession {
public:
    // screen_fd: the terminal drawn on, or -1.  keys_fd: the terminal keys
    // are read from, or -1; in its raw mode Ctrl+C and Ctrl+\ arrive as the
    // bytes 03h and 1Ch (DOS reads them as keys) while Ctrl+Z still
    // suspends.  Throws TerminalLost, having written nothing, when keys_fd
    // is not the controlling terminal and another program is in front.
    TerminalSession(int screen_fd, int keys_fd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Gives the terminals back; harmless when they are back already.
    void restore();

    // Readable when a signal has news; take_events drains it.  Something
    // else changes unannounced while the session waits: who is in front, or
    // whether the modes lock is free.  take_events must then be called
    // every look_every().
    int event_fd() const;
    std::optional<std::chrono::milliseconds> look_every() const;
    struct Events {
        bool resized = false;
        bool continued = false;
    };
    // Throws TerminalLost.
    Events take_events();

    // This job is in the foreground and may draw and read keys.
    bool holds_terminal() const;

    // Writes all of bytes to the screen, across short writes and signals;
    // nothing while another job holds the terminal.  Throws TerminalLost.
    void write(std::string_view bytes);

    // Gives the terminals back as far as they still can be, and throws
    // TerminalLost(why).
    [[noreturn]] void lose(const std::string& why);

private:
    void end(int when);

    bool active_ = false;
    std::optional<FatalSignals> fatal_signals_;
    std::optional<ForegroundWatch> watch_;
    std::chrono::steady_clock::time_point next_watch_{};
};

}  // namespace pc::terminal
