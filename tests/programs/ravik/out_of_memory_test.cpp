// The built program out of memory wherever it strikes: the address space
// limited from where the program barely loads up to where it runs through,
// in steps finer than most of its allocations.  Each run ends with status
// 0, or with status 1 and one line that says out of memory; none by a
// signal (an abort, an uncaught exception, a crash).
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/programs/ravik/ravik_command.h"

namespace {

using namespace std::chrono_literals;

constexpr long long KIB = 1024;
constexpr long long FIRST_LIMIT = 2048 * KIB;
constexpr long long LAST_LIMIT = 64 * 1024 * KIB;
constexpr long long STEP = 64 * KIB;
// So many runs through in a row: the limits above need no look.
constexpr int RUNS_THROUGH_ENOUGH = 8;
// The dynamic loader's status when it cannot map the program's libraries,
// before the program is there.
constexpr int LOADER_FAILED = 127;

TEST(OutOfMemory, AnywhereIsSaidAsSuchWithStatusOne)
{
#ifdef RAVIK_SANITIZE
    GTEST_SKIP() << "AddressSanitizer's shadow memory needs far more address space than any such limit";
#endif
    if (!ravik_test::installed("prlimit")) {
        GTEST_SKIP() << "prlimit is not installed";
    }
    const std::regex out_of_memory("ravik: [^\n]*out of memory[^\n]*\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--help"}, {"テスト", "/w0"}}) {
        SCOPED_TRACE(args.empty() ? "usage" : args[0]);
        int runs_through = 0;
        bool said = false;
        for (long long limit = FIRST_LIMIT; limit <= LAST_LIMIT && runs_through < RUNS_THROUGH_ENOUGH; limit += STEP) {
            const std::string at = "at " + std::to_string(limit / KIB) + " KiB: ";
            const ravik_test::Outcome o = ravik_test::run(ravik_test::ravik_command(
                args, ravik_test::InputBytes{"x"}, 20s, {"prlimit", "--as=" + std::to_string(limit)}));
            ASSERT_TRUE(o.exited) << at << "signal " << o.signal << ": " << o.errors;
            if (o.status == LOADER_FAILED) {
                continue;
            }
            runs_through = o.status == 0 ? runs_through + 1 : 0;
            if (o.status != 0) {
                said = true;
                EXPECT_EQ(o.status, 1) << at << o.errors;
                EXPECT_TRUE(std::regex_match(o.errors, out_of_memory)) << at << o.errors;
            }
        }
        EXPECT_TRUE(said) << "never out of memory";
        EXPECT_EQ(runs_through, RUNS_THROUGH_ENOUGH) << "never ran through";
    }
}

}  // namespace
