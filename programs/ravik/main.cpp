#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>

#include "programs/ravik/memory_reserve.h"
#include "programs/ravik/startup.h"

namespace {

void say(const char* what) { std::fprintf(stderr, "ravik: %s\n", what); }

}  // namespace

// Running out of memory anywhere ends the program here, the screen given
// back on the way: said as such, with status 1, never an abort.
int main(int argc, char* argv[])
{
    constexpr char OUT_OF_MEMORY[] = "out of memory";
    if (!ravik::keep_memory_reserve()) {
        say(OUT_OF_MEMORY);
        return EXIT_FAILURE;
    }
    try {
        return ravik::power_on(argc, argv);
    } catch (const std::bad_alloc&) {
        say(OUT_OF_MEMORY);
    } catch (const std::system_error& error) {
        say(error.code() == std::errc::not_enough_memory ? OUT_OF_MEMORY : error.what());
    } catch (const std::exception& error) {
        say(error.what());
    }
    return EXIT_FAILURE;
}
