// The page's address as the sign's command line.
//
//   index.html?text=電光掲示板&w=20000&steps=72
//
// The query is form-encoded, as a browser writes it: '+' is a space, %XX a
// byte, and a '%' not followed by two hex digits is itself.  The bytes are
// the Linux program's argument bytes in a UTF-8 locale: text is the sign's
// text (its first argument) and w the number of its /w option (its second);
// without text the sign prints its usage.  steps asks for the still screen
// after that many column steps instead of the running sign.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/text/cp932_table.h"

namespace web {

// The most bytes one argument takes, the zero byte that ends it included:
// what Linux passes to a program (MAX_ARG_STRLEN), so that the page runs
// every text the Linux program can be given, and refuses what it cannot.
constexpr std::size_t MOST_ARGUMENT_BYTES = 128 * 1024;

struct Address {
    std::optional<std::string> text;
    std::optional<std::string> pause;  // w
    std::optional<long> steps;         // a whole number up to 1,000,000, or nothing
    // The parameter ("text" or "w") whose argument would take more than
    // MOST_ARGUMENT_BYTES; its value is not kept, and nothing runs.
    std::optional<std::string> too_long;

    bool operator==(const Address&) const = default;
};

// query: the address's query, with or without its '?'.  Of a name given
// twice the first counts.
Address parse_address(std::string_view query);

// The command line DOS hands the sign for the address: its name, then the
// text and the option in CP932, converted as the Linux program converts
// its arguments in a UTF-8 locale.
std::vector<std::string> command_line_words(const Address& address, const pc::text::Cp932Table& cp932);

}  // namespace web
