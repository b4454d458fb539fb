#include "programs/web/address.h"

#include <algorithm>
#include <charconv>

#include "recorder/sign_recorder.h"

namespace web {

namespace {

// The program's name as a DOS C runtime hands it to main.
constexpr std::string_view PROGRAM_NAME = "RAVIK.EXE";
constexpr std::string_view PAUSE_OPTION = "/w";
// The bytes of an argument's value, without what the argument adds to it.
constexpr std::size_t MOST_TEXT_BYTES = MOST_ARGUMENT_BYTES - 1;
constexpr std::size_t MOST_PAUSE_BYTES = MOST_TEXT_BYTES - PAUSE_OPTION.size();

std::optional<int> hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

// application/x-www-form-urlencoded: '+' is a space, %XX the byte XX.
// Nothing if it decodes to more than most_bytes, found without keeping more.
std::optional<std::string> form_decoded(std::string_view text, std::size_t most_bytes)
{
    std::string out;
    out.reserve(std::min(text.size(), most_bytes));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (out.size() == most_bytes) {
            return std::nullopt;
        }
        if (text[i] == '+') {
            out.push_back(' ');
            continue;
        }
        if (text[i] == '%' && i + 2 < text.size()) {
            const auto high = hex_digit(text[i + 1]);
            const auto low = hex_digit(text[i + 2]);
            if (high && low) {
                out.push_back(static_cast<char>(*high << 4 | *low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string form_decoded(std::string_view text) { return *form_decoded(text, text.size()); }

// A whole number of steps that a still picture can be made after: the
// virtual clock runs without giving the page control, so no more than
// ravik-capture takes (a hundred million would hold the tab for hours).
std::optional<long> step_count(std::string_view text)
{
    long value = 0;
    const char* last = text.data() + text.size();
    if (text.empty() || text.front() == '-') {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc{} || end != last || value > recorder::MOST_STEPS) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

Address parse_address(std::string_view query)
{
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    Address address;
    bool text_given = false;
    bool pause_given = false;
    bool steps_given = false;
    // A value becomes an argument in full or not at all.
    const auto argument = [&address](std::string_view name, std::string_view value, std::size_t most_bytes) {
        std::optional<std::string> decoded = form_decoded(value, most_bytes);
        if (!decoded && !address.too_long) {
            address.too_long = std::string(name);
        }
        return decoded;
    };
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
        const std::size_t eq = pair.find('=');
        const std::string name = form_decoded(pair.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        if (name == "text" && !text_given) {
            address.text = argument(name, value, MOST_TEXT_BYTES);
            text_given = true;
        } else if (name == "w" && !pause_given) {
            address.pause = argument(name, value, MOST_PAUSE_BYTES);
            pause_given = true;
        } else if (name == "steps" && !steps_given) {
            address.steps = step_count(form_decoded(value));
            steps_given = true;
        }
    }
    return address;
}

std::vector<std::string> command_line_words(const Address& address, const pc::text::Cp932Table& cp932)
{
    std::vector<std::string> words{std::string(PROGRAM_NAME)};
    if (!address.text) {
        return words;
    }
    words.push_back(cp932.from_utf8(*address.text));
    if (address.pause) {
        words.push_back(cp932.from_utf8(std::string(PAUSE_OPTION) + *address.pause));
    }
    return words;
}

}  // namespace web
