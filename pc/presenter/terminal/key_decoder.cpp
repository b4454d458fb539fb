/*
 * Turns the bytes a terminal sends into a queue of DOS key codes. feed appends to pending_ and
 * runs decode, which takes one key at a time off the front and puts its codes into codes_, where
 * next collects them. A helper that cannot yet tell where a key ends returns 0, and the bytes stay
 * until more arrive or advance finds the timeout passed. The caller therefore has to call advance
 * once the time deadline gives has come, or a lone Esc stays pending.
 */
#include "pc/presenter/terminal/key_decoder.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "pc/keyboard/scan_codes.h"

namespace pc::terminal {

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t BS = 0x08;
constexpr std::uint8_t DEL = 0x7F;
constexpr std::uint8_t NUL = 0x00;

// xterm's modifier parameter is 1 plus these bits.
constexpr int MODIFIER_SHIFT = 1;
constexpr int MODIFIER_ALT = 2;
constexpr int MODIFIER_CTRL = 4;

// A key as a terminal names it: by a final letter (ESC [ A, ESC O P) or by
// a number before "~" (ESC [ 1 5 ~).
struct KeyName {
    std::uint8_t scan_code = 0;
    int function_key = 0;  // 1-12 for F1-F12, else 0
};

std::optional<KeyName> key_by_letter(char final)
{
    switch (final) {
    case 'A': return KeyName{scan::UP};
    case 'B': return KeyName{scan::DOWN};
    case 'C': return KeyName{scan::RIGHT};
    case 'D': return KeyName{scan::LEFT};
    case 'H': return KeyName{scan::HOME};
    case 'F': return KeyName{scan::END};
    case 'P': return KeyName{scan::F1, 1};
    case 'Q': return KeyName{static_cast<std::uint8_t>(scan::F1 + 1), 2};
    case 'R': return KeyName{static_cast<std::uint8_t>(scan::F1 + 2), 3};
    case 'S': return KeyName{static_cast<std::uint8_t>(scan::F1 + 3), 4};
    default: return std::nullopt;
    }
}

// F11 and F12 have cases of their own because their scan codes do not follow on from F10's, as
// those of the first ten follow on from F1's.
std::optional<KeyName> function_key(int n)
{
    if (n >= 1 && n <= scan::FUNCTION_KEYS_WITH_MODIFIERS) {
        return KeyName{static_cast<std::uint8_t>(scan::F1 + n - 1), n};
    }
    if (n == 11) {
        return KeyName{scan::F11, 11};
    }
    if (n == 12) {
        return KeyName{scan::F12, 12};
    }
    return std::nullopt;
}

std::optional<KeyName> key_by_number(int number)
{
    switch (number) {
    case 1:
    case 7: return KeyName{scan::HOME};
    case 2: return KeyName{scan::INSERT};
    case 3: return KeyName{scan::DELETE};
    case 4:
    case 8: return KeyName{scan::END};
    case 5: return KeyName{scan::PAGE_UP};
    case 6: return KeyName{scan::PAGE_DOWN};
    // F1-F12 are 11-15, 17-21, 23, 24: the gaps are the VT220's.
    case 11:
    case 12:
    case 13:
    case 14:
    // Each gap in the numbers adds one to what is taken off: 15 gives F5, 17 gives F6, 23 gives
    // F11.
    case 15: return function_key(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return function_key(number - 11);
    case 23:
    case 24: return function_key(number - 12);
    default: return std::nullopt;
    }
}

// Shift, Ctrl and Alt give F1-F10 codes of their own; other keys keep theirs.
std::uint8_t with_modifier(const KeyName& key, int modifier_parameter)
{
    const int bits = modifier_parameter - 1;
    if (key.function_key < 1 || key.function_key > scan::FUNCTION_KEYS_WITH_MODIFIERS || bits <= 0) {
        return key.scan_code;
    }
    const int offset = key.function_key - 1;
    // Ctrl is asked before Alt and Alt before Shift, so several held at once still give one code:
    // ESC [ 1 ; 6 P has bits 5, Shift and Ctrl, and gives Ctrl+F1.
    if ((bits & MODIFIER_CTRL) != 0) {
        return static_cast<std::uint8_t>(scan::CTRL_F1 + offset);
    }
    if ((bits & MODIFIER_ALT) != 0) {
        return static_cast<std::uint8_t>(scan::ALT_F1 + offset);
    }
    if ((bits & MODIFIER_SHIFT) != 0) {
        return static_cast<std::uint8_t>(scan::SHIFT_F1 + offset);
    }
    return key.scan_code;
}

// No key a terminal sends has a number this large: a longer run of digits
// stays at the limit, which names no key, instead of overflowing.
constexpr int LARGEST_PARAMETER = 9999;

// The list starts with one 0, so the caller may read numbers[0] unchecked: "15;2" gives 15 and 2,
// an empty text gives 0. Characters other than digits and semicolons are passed over.
std::vector<int> parameters(std::string_view text)
{
    std::vector<int> numbers{0};
    for (char c : text) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), LARGEST_PARAMETER);
        }
    }
    return numbers;
}

bool in_range(std::uint8_t c, std::uint8_t low, std::uint8_t high) { return c >= low && c <= high; }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Clock::duration now)
{
    // An empty read must not restart the timeout of bytes already waiting.
    if (bytes.empty()) {
        return;
    }
    pending_.append(bytes);
    // The timeout runs from the latest bytes, not the first, so a sequence that comes in pieces
    // has the full ESC_TIMEOUT for each.
    pending_since_ = now;
    decode(false);
}

void KeyDecoder::advance(Clock::duration now)
{
    if (!pending_.empty() && now - pending_since_ >= ESC_TIMEOUT) {
        // With timed_out set neither helper returns 0, so this empties pending_, and deadline then
        // has nothing to report.
        decode(true);
    }
}

std::optional<Clock::duration> KeyDecoder::deadline() const
{
    if (pending_.empty()) {
        return std::nullopt;
    }
    return pending_since_ + ESC_TIMEOUT;
}

std::optional<std::uint8_t> KeyDecoder::next()
{
    if (codes_.empty()) {
        return std::nullopt;
    }
    const std::uint8_t code = codes_.front();
    codes_.pop_front();
    return code;
}

void KeyDecoder::push_extended(std::uint8_t scan_code)
{
    // The 00h has to come first: the program reads the pair with two calls to next and knows by it
    // that a scan code follows.
    codes_.push_back(0);
    codes_.push_back(scan_code);
}

void KeyDecoder::decode(bool timed_out)
{
    while (!pending_.empty()) {
        const auto byte = static_cast<std::uint8_t>(pending_.front());
        std::size_t length = 1;
        if (byte == ESC) {
            length = decode_escape(timed_out);
        } else if (byte >= 0x80) {
            length = decode_multibyte(timed_out);
        } else if (byte == CR || byte == LF) {
            codes_.push_back(CR);
        } else if (byte == DEL || byte == BS) {
            codes_.push_back(BS);
        } else if (byte == NUL) {
            // A bare 00h would read as the first half of an extended key, so this key gets the
            // whole pair.
            push_extended(scan::CTRL_AT);
        } else {
            codes_.push_back(byte);
        }
        if (length == 0) {
            return;
        }
        pending_.erase(0, length);
    }
}

// ESC [ params intermediates final (CSI), ESC O letter (SS3), ESC letter
// (Alt), or ESC alone.  A sequence still open when the timeout passes is
// swallowed as far as it came.
std::size_t KeyDecoder::decode_escape(bool timed_out)
{
    const std::size_t size = pending_.size();
    auto at = [this](std::size_t i) { return static_cast<std::uint8_t>(pending_[i]); };
    if (size == 1) {
        if (!timed_out) {
            return 0;
        }
        codes_.push_back(ESC);
        return 1;
    }
    const std::uint8_t second = at(1);
    if (second == '[') {
        std::size_t i = 2;
        while (i < size && in_range(at(i), 0x30, 0x3F)) {
            ++i;
        }
        while (i < size && in_range(at(i), 0x20, 0x2F)) {
            ++i;
        }
        if (i == size) {
            return timed_out ? size : 0;
        }
        const std::uint8_t final = at(i);
        if (!in_range(final, 0x40, 0x7E)) {
            // The byte that breaks the sequence off is left in place: of ESC [ 1 ESC three bytes
            // go, and the second ESC starts a key of its own.
            return i;
        }
        // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
        if (final == '[' && i == 2) {
            // '[' is itself in the range of final bytes, so the scan above ends on it and the
            // letter after it has to be waited for here.
            if (size == 3) {
                return timed_out ? size : 0;
            }
            if (in_range(at(3), 'A', 'E')) {
                push_extended(static_cast<std::uint8_t>(scan::F1 + (at(3) - 'A')));
            }
            return 4;
        }
        const std::vector<int> numbers = parameters(std::string_view(pending_).substr(2, i - 2));
        // A missing second parameter counts as 1, which is no modifier; ESC [ 15 ; 5 ~ gives 5,
        // which is Ctrl, for F5.
        const int modifier = numbers.size() > 1 ? numbers[1] : 1;
        std::optional<KeyName> key;
        if (final == '~') {
            key = key_by_number(numbers[0]);
        } else if (final == 'Z') {
            key = KeyName{scan::SHIFT_TAB};
        } else {
            key = key_by_letter(static_cast<char>(final));
        }
        if (key) {
            push_extended(with_modifier(*key, modifier));
        }
        // A sequence that names no known key is consumed as well, or its remaining bytes would
        // come out as typed characters.
        return i + 1;
    }
    if (second == 'O') {
        if (size == 2) {
            if (!timed_out) {
                return 0;
            }
            // ESC O with nothing after it within the timeout is Alt+O, not a sequence cut short.
            push_extended(scan::LETTERS['O' - 'A']);
            return 2;
        }
        if (auto key = key_by_letter(static_cast<char>(at(2)))) {
            push_extended(key->scan_code);
        }
        return 3;
    }
    // Alt+letter: 00h and the letter key's scan code, as on a PC.
    const std::uint8_t lower = (second >= 'A' && second <= 'Z') ? static_cast<std::uint8_t>(second + 0x20) : second;
    if (lower >= 'a' && lower <= 'z') {
        push_extended(scan::LETTERS[static_cast<std::size_t>(lower - 'a')]);
        return 2;
    }
    // Before any other byte, such as a digit or a second ESC, the ESC counts as the Esc key, and
    // decode takes the next byte on its own.
    codes_.push_back(ESC);
    return 1;
}

// A character of the locale's charset, once all its bytes are in; a byte
// that starts no character passes as it is.
std::size_t KeyDecoder::decode_multibyte(bool timed_out)
{
    // The state starts afresh on each call because pending_ still holds the character from its
    // first byte.
    std::mbstate_t state{};
    const std::size_t length = std::mbrtowc(nullptr, pending_.data(), pending_.size(), &state);
    if (length == static_cast<std::size_t>(-2)) {
        if (!timed_out) {
            return 0;
        }
        codes_.push_back(static_cast<std::uint8_t>(pending_.front()));
        return 1;
    }
    // A length of 0 is mbrtowc's answer for a null character; passed on to decode it would mean an
    // incomplete key and hold up the bytes behind it.
    if (length == static_cast<std::size_t>(-1) || length == 0) {
        codes_.push_back(static_cast<std::uint8_t>(pending_.front()));
        return 1;
    }
    for (char c : to_cp932_(std::string_view(pending_).substr(0, length))) {
        codes_.push_back(static_cast<std::uint8_t>(c));
    }
    return length;
}

}  // namespace pc::terminal
