// An owned glibc iconv conversion descriptor.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pc::text {

class IconvConverter {
public:
    // Why a conversion stopped before the end of its input.
    enum class Stop {
        end,         // all of the input was converted
        unusable,    // a sequence invalid in the source charset, or a
                     // character with no form in the target charset
        incomplete,  // the input ends inside a multi-byte sequence
    };
    struct Result {
        std::size_t consumed_bytes = 0;
        Stop stop = Stop::end;
    };

    // Throws std::runtime_error when iconv has no such conversion to give,
    // std::bad_alloc when it says it lacks memory, std::system_error for
    // anything else.
    IconvConverter(const char* to_charset, const char* from_charset);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // Appends to output the conversion of input up to its end or up to the
    // first sequence that cannot be converted, and says where it stopped.
    // Each call starts from and ends in the initial shift state, so stateful
    // charsets such as ISO-2022-JP give output that stands on its own.
    Result convert(std::string_view input, std::string& output);

private:
    iconv_t descriptor_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace pc::text
