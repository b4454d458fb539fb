// The program image as the linker lays it out: the program's initialised
// writable data in program_data and its zeroed data in program_bss, each
// between the __start_ and __stop_ symbols the linker defines for a section
// whose name is an identifier.  Weak, since a program may have neither.
#include <cstddef>
#include <vector>

#include "pc/kernel/program.h"

extern "C" {
extern char __start_program_data[] __attribute__((weak));
extern char __stop_program_data[] __attribute__((weak));
extern char __start_program_bss[] __attribute__((weak));
extern char __stop_program_bss[] __attribute__((weak));
}

namespace pc {

namespace {

// Byte by byte and out of the sanitizer's sight: the sections hold the
// program's variables and, under AddressSanitizer, the poisoned red zones
// between them, which a load rewrites as a whole.
__attribute__((no_sanitize("address"))) void copy_into(char* to, const char* from, std::size_t size)
{
    volatile char* out = to;
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = from[i];
    }
}

__attribute__((no_sanitize("address"))) void clear(char* to, std::size_t size)
{
    volatile char* out = to;
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = 0;
    }
}

// The initialised data as the file has it, taken before main runs, before
// any of the program's code can have changed it.
std::vector<char> take_file_data()
{
    std::vector<char> data(static_cast<std::size_t>(__stop_program_data - __start_program_data));
    copy_into(data.data(), __start_program_data, data.size());
    return data;
}

const std::vector<char> file_data = take_file_data();

}  // namespace

void load_program()
{
    copy_into(__start_program_data, file_data.data(), file_data.size());
    clear(__start_program_bss, static_cast<std::size_t>(__stop_program_bss - __start_program_bss));
}

}  // namespace pc
