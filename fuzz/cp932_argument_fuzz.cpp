// A command-line argument of any bytes on its way to code page 932: no
// fault, no more than two bytes for each byte of the argument, ASCII
// unchanged, and the same bytes in the C locale as in the UTF-8 one, where
// the argument is taken as UTF-8 both times.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "pc/text/cp932.h"

namespace {

std::string in_locale(const char* name, std::string_view argument)
{
    if (std::setlocale(LC_ALL, name) == nullptr) {
        std::abort();
    }
    return pc::text::argument_to_cp932(argument);
}

bool ascii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ravik_fuzz::FuzzInput input(data, size);
    // DOS passes the argument to the program as a zero-terminated string.
    std::string_view argument = input.rest();
    argument = argument.substr(0, argument.find('\0'));

    const std::string cp932 = in_locale("C.UTF-8", argument);
    if (cp932.size() > 2 * argument.size() || (ascii(argument) && cp932 != argument)) {
        std::abort();
    }
    if (in_locale("C", argument) != cp932) {
        std::abort();
    }
    return 0;
}
