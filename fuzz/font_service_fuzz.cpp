// The DOS/V font service over the installed fonts, asked for any code at any
// width and height: a pattern only for 16 x 16, and a request without one
// writes nothing.  The destination holds exactly one 16 x 16 pattern, so that
// AddressSanitizer sees any byte written past it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "pc/dosv/dosv_font.h"

namespace {

constexpr std::size_t PATTERN_BYTES = 32;
constexpr std::uint8_t UNTOUCHED = 0xA5;

pc::DosvFont& font()
{
    static pc::DosvFont service(pc::find_font_files());
    return service;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ravik_fuzz::FuzzInput input(data, size);
    while (!input.empty()) {
        const std::uint16_t code = input.word();
        const std::uint8_t width = input.byte();
        const std::uint8_t height = input.byte();
        auto destination = std::make_unique<std::uint8_t[]>(PATTERN_BYTES);
        std::fill_n(destination.get(), PATTERN_BYTES, UNTOUCHED);
        const bool written = font().read_pattern(code, width, height, destination.get());
        if (written && (width != 16 || height != 16)) {
            std::abort();
        }
        if (!written && !std::all_of(destination.get(), destination.get() + PATTERN_BYTES,
                                     [](std::uint8_t b) { return b == UNTOUCHED; })) {
            std::abort();
        }
    }
    return 0;
}
