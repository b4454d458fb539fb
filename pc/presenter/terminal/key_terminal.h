// The terminal keys come from.  Standard input, when it is the controlling
// terminal; else the controlling terminal opened anew, as less and top read
// theirs: standard input's bytes are then what was given to the program,
// not keys typed at it.  A process without one (started by su -c, by
// setsid, by init for a kiosk) reads the terminal it draws on, as less
// does, or standard input when it is a terminal and nothing is drawn.
#pragma once

namespace pc::terminal {

class KeyTerminal {
public:
    // screen_fd: the terminal drawn on, or -1.
    explicit KeyTerminal(int screen_fd);
    ~KeyTerminal();
    KeyTerminal(const KeyTerminal&) = delete;
    KeyTerminal& operator=(const KeyTerminal&) = delete;

    // -1 when there is none.
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool owned_ = false;
};

}  // namespace pc::terminal
