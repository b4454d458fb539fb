// The /w option of any bytes, through the program's own object code, against
// a reference written from the documented algorithm: /w or /W, at most ten
// characters after it, spaces and tabs skipped, one sign, decimal digits
// modulo 2^32, a minus negating modulo 2^32.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/column_delay.h"
#include "app/delay_option.h"
#include "fuzz/fuzz_input.h"

namespace {

std::uint64_t reference_decimal(const std::string& characters)
{
    std::size_t i = 0;
    while (i < characters.size() && (characters[i] == ' ' || characters[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < characters.size() && (characters[i] == '-' || characters[i] == '+')) {
        negative = characters[i] == '-';
        ++i;
    }
    std::uint64_t value = 0;
    for (; i < characters.size() && characters[i] >= '0' && characters[i] <= '9'; ++i) {
        value = (value * 10 + static_cast<std::uint64_t>(characters[i] - '0')) % (std::uint64_t{1} << 32);
    }
    if (negative) {
        value = ((std::uint64_t{1} << 32) - value) % (std::uint64_t{1} << 32);
    }
    return value;
}

// The pause the option leaves, from a pause of before.
std::uint64_t reference_option(const std::string& argument, std::uint32_t before)
{
    if (argument.size() < 2 || argument[0] != '/' || (argument[1] != 'w' && argument[1] != 'W')) {
        return before;
    }
    return reference_decimal(argument.substr(2, 10));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ravik_fuzz::FuzzInput input(data, size);
    const std::uint32_t before = static_cast<std::uint32_t>(input.word()) << 16 | input.word();
    std::string text(input.rest());
    text = text.substr(0, text.find('\0'));

    if (decimal_to_u32(text.c_str()) != reference_decimal(text)) {
        std::abort();
    }
    column_delay = before;
    parse_delay_option(text.c_str());
    if (column_delay != reference_option(text, before)) {
        std::abort();
    }
    return 0;
}
