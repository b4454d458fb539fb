// Any bytes from a terminal, read in pieces cut at any points: the keys are
// the same as from one read of all of them, once the Esc timeout has passed.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "pc/presenter/terminal/key_decoder.h"
#include "pc/text/cp932.h"

namespace {

using pc::terminal::KeyDecoder;

constexpr int MOST_CUTS = 8;

KeyDecoder make_decoder()
{
    return KeyDecoder([](std::string_view typed) { return pc::text::locale_to_cp932(typed); });
}

std::vector<std::uint8_t> drain(KeyDecoder& decoder)
{
    std::vector<std::uint8_t> codes;
    while (auto code = decoder.next()) {
        codes.push_back(*code);
    }
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ravik_fuzz::FuzzInput input(data, size);
    std::vector<std::size_t> cuts(input.byte() % (MOST_CUTS + 1));
    for (std::size_t& cut : cuts) {
        cut = input.word();
    }
    const std::string_view bytes = input.rest();
    const auto timed_out = pc::terminal::ESC_TIMEOUT;

    KeyDecoder whole = make_decoder();
    whole.feed(bytes, {});
    whole.advance(timed_out);

    KeyDecoder pieces = make_decoder();
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        const std::size_t to = bytes.empty() ? 0 : cut % (bytes.size() + 1);
        if (to > from) {
            pieces.feed(bytes.substr(from, to - from), {});
            from = to;
        }
    }
    pieces.feed(bytes.substr(from), {});
    pieces.advance(timed_out);

    if (drain(whole) != drain(pieces) || whole.deadline() || pieces.deadline()) {
        std::abort();
    }
    return 0;
}
