// Keys typed on a terminal, as DOS direct console input returns them.
//
// A terminal sends a key as one byte (a character, a control code) or as an
// escape sequence (ESC [ A, ESC O P, ESC [ 1 5 ~, ESC [ 1 ; 2 P ...).  The
// decoder turns bytes into the codes DOS gives: characters as themselves, a
// key without a character as 00h and its PC scan code.  A lone Esc is only
// told from the start of a sequence by time: when nothing follows within
// ESC_TIMEOUT it is the Esc key.  Text in the locale's multibyte charset
// becomes CP932 once a character is complete.  Nothing is dropped: codes
// queue until the program polls for them.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pc/clock/clock.h"

namespace pc::terminal {

inline constexpr Clock::duration ESC_TIMEOUT = std::chrono::milliseconds(40);

class KeyDecoder {
public:
    // Turns one whole character of the locale's charset into CP932.
    using ToCp932 = std::function<std::string(std::string_view)>;

    explicit KeyDecoder(ToCp932 to_cp932) : to_cp932_(std::move(to_cp932)) {}

    // Bytes read from the terminal at time now.
    void feed(std::string_view bytes, Clock::duration now);
    // Lets time pass: a lone Esc older than ESC_TIMEOUT becomes the Esc key.
    void advance(Clock::duration now);
    // When advance must be called next, if an Esc waits for its timeout.
    std::optional<Clock::duration> deadline() const;

    std::optional<std::uint8_t> next();
    bool empty() const { return codes_.empty(); }

private:
    void decode(bool timed_out);
    // The length of the key at the front of pending_, 0 if it is incomplete.
    std::size_t decode_escape(bool timed_out);
    std::size_t decode_multibyte(bool timed_out);
    void push_extended(std::uint8_t scan_code);

    ToCp932 to_cp932_;
    std::string pending_;
    Clock::duration pending_since_{0};
    std::deque<std::uint8_t> codes_;
};

}  // namespace pc::terminal
