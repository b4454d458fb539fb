#include "pc/text/iconv_converter.h"

#include <array>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

namespace pc::text {

namespace {

const iconv_t NO_DESCRIPTOR = reinterpret_cast<iconv_t>(-1);
const std::size_t CONVERSION_FAILED = static_cast<std::size_t>(-1);

}  // namespace

IconvConverter::IconvConverter(const char* to_charset, const char* from_charset)
    : descriptor_(iconv_open(to_charset, from_charset))
{
    if (descriptor_ == NO_DESCRIPTOR) {
        const int error = errno;
        if (error == ENOMEM) {
            throw std::bad_alloc();
        }
        const std::string conversion = std::string("iconv from ") + from_charset + " to " + to_charset;
        // glibc says EINVAL, no such conversion, also when it could not
        // load its converters for want of memory.
        if (error == EINVAL) {
            throw std::runtime_error(conversion +
                                     " is not to be had: out of memory, or glibc's gconv modules are missing");
        }
        throw std::system_error(error, std::generic_category(), conversion);
    }
}

IconvConverter::~IconvConverter() { iconv_close(descriptor_); }

IconvConverter::Result IconvConverter::convert(std::string_view input, std::string& output)
{
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);

    // iconv takes a non-const input pointer for historical reasons; it never
    // writes through it.
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::array<char, 256> buffer{};
    Stop stop = Stop::end;
    for (;;) {
        char* out = buffer.data();
        std::size_t out_left = buffer.size();
        std::size_t done = iconv(descriptor_, &in, &in_left, &out, &out_left);
        int error = errno;
        output.append(buffer.data(), buffer.size() - out_left);
        if (done != CONVERSION_FAILED) {
            break;
        }
        if (error == E2BIG) {
            continue;
        }
        stop = error == EINVAL ? Stop::incomplete : Stop::unusable;
        break;
    }

    // Back to the initial shift state.
    char* out = buffer.data();
    std::size_t out_left = buffer.size();
    iconv(descriptor_, nullptr, nullptr, &out, &out_left);
    output.append(buffer.data(), buffer.size() - out_left);

    return Result{input.size() - in_left, stop};
}

}  // namespace pc::text
