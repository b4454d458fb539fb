// The keys typed at the PC, as they enter it: every presenter hands over what
// its user typed as soon as it has it, and DOS console input takes the
// codes from here in order.  What holds for every screen is decided here,
// once: Ctrl+C is a key like any other, which the program reads when it
// polls, and pressed a second time before the program ends it is the way
// out of a program that does not poll, or not for a long while (a pause of
// /w-1 lasts 71 minutes).  Header-only: the window module, loaded into the
// program, hands its keys over without linking the PC.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

namespace pc {

class KeyBuffer {
public:
    // The console codes of keys pressed, in the order the program reads
    // them: characters as their code, a key without one as 00h and then its
    // scan code.
    void press(std::string_view codes) { queue(codes, true); }
    // A key held down, repeating: its codes queue as a press's do, but a
    // Ctrl+C held down is pressed once.
    void repeat(std::string_view codes) { queue(codes, false); }

    std::optional<std::uint8_t> next()
    {
        if (codes_.empty()) {
            return std::nullopt;
        }
        const std::uint8_t code = codes_.front();
        codes_.pop_front();
        return code;
    }
    bool empty() const { return codes_.empty(); }

    // Ctrl+C pressed so far: 03h as a key, not as the scan code of Ctrl+@
    // after 00h.
    int ctrl_c_presses() const { return ctrl_c_presses_; }
    bool second_ctrl_c() const { return ctrl_c_presses_ >= 2; }

private:
    static constexpr std::uint8_t EXTENDED_KEY = 0x00;
    static constexpr std::uint8_t CTRL_C = 0x03;

    void queue(std::string_view codes, bool counts)
    {
        for (char c : codes) {
            const auto code = static_cast<std::uint8_t>(c);
            if (counts && code == CTRL_C && !scan_code_next_) {
                ++ctrl_c_presses_;
            }
            scan_code_next_ = !scan_code_next_ && code == EXTENDED_KEY;
            codes_.push_back(code);
        }
    }

    std::deque<std::uint8_t> codes_;
    // The last code queued was 00h, so the next one is a scan code.
    bool scan_code_next_ = false;
    int ctrl_c_presses_ = 0;
};

}  // namespace pc
