// A command-line argument of any bytes, in the C and the UTF-8 locale, on its
// way to code page 932: no fault, no more than two bytes for each byte of the
// argument, and text the C locale or plain ASCII passes unchanged.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "pc/text/cp932.h"

namespace {

const char* current_locale = nullptr;

void use_locale(const char* name)
{
    if (current_locale != name) {
        if (std::setlocale(LC_ALL, name) == nullptr) {
            std::abort();
        }
        current_locale = name;
    }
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
    const bool utf8 = (input.byte() & 1) != 0;
    // DOS passes the argument to the program as a zero-terminated string.
    std::string_view argument = input.rest();
    argument = argument.substr(0, argument.find('\0'));

    use_locale(utf8 ? "C.UTF-8" : "C");
    const std::string cp932 = pc::text::argument_to_cp932(argument);
    if (cp932.size() > 2 * argument.size()) {
        std::abort();
    }
    if ((!utf8 || ascii(argument)) && cp932 != argument) {
        std::abort();
    }
    return 0;
}
