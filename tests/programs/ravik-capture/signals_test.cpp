// A signal that ends ravik-capture mid-capture ends it as it would any
// program, and takes the temporary file away first; a signal it was told
// to ignore when started (nohup's hangup, the interrupt of a script's job
// in the background) goes on being ignored.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/ravik-capture/capture_fixture.h"
#include "tests/support/eventually.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using capture_test::Capture;
using ravik_test::Outcome;

// A million steps: far longer than the signals take to arrive.
const std::vector<std::string> LONG_CAPTURE = {"-q", "--start", "1000000", "電光"};

// The signals the process ignores, from what Linux tells of it.
sigset_t ignored_by(pid_t pid)
{
    std::istringstream status(ravik_test::read_file("/proc/" + std::to_string(pid) + "/status"));
    sigset_t ignored;
    sigemptyset(&ignored);
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigIgn:")) {
            const unsigned long long mask = std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16);
            for (int s = 1; s <= 64; ++s) {
                if (mask & (1ULL << (s - 1))) {
                    sigaddset(&ignored, s);
                }
            }
        }
    }
    return ignored;
}

TEST_F(Capture, ASignalThatEndsTheCaptureLeavesNoFileAndAnIgnoredOneStaysIgnored)
{
    struct Ending {
        int sent;  // once the temporary file is there; 0 for none
        int ends_by;
        // Before the program starts; no core files from the signals that
        // dump one.
        std::string script = "ulimit -c 0; exec \"$@\"";
        int ignored = 0;
        std::vector<std::string> capture = LONG_CAPTURE;
        std::string output = "far.png";
    } endings[] = {
        {SIGQUIT, SIGQUIT},
        {SIGUSR1, SIGUSR1},
        {SIGUSR2, SIGUSR2},
        {SIGALRM, SIGALRM},
        {SIGPIPE, SIGPIPE},
        {SIGXCPU, SIGXCPU},
        {SIGVTALRM, SIGVTALRM},
        {SIGPROF, SIGPROF},
        {SIGSEGV, SIGSEGV},
        {SIGABRT, SIGABRT},
        // The file grows past ulimit -f (512-byte blocks) at its first write.
        {0, SIGXFSZ, "ulimit -c 0; ulimit -f 1; exec \"$@\"", 0, {"-q", "電光"}, "far.gif"},
        {SIGTERM, SIGTERM, "exec nohup \"$@\"", SIGHUP},
        // What sh does to a job it starts in the background with &.
        {SIGTERM, SIGTERM, "trap '' INT; exec \"$@\"", SIGINT},
    };
    const fs::path pid_file = folder_ / "pid";
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.script + " " + strsignal(e.ends_by));
        const fs::path in = folder_ / "out";
        ASSERT_TRUE(fs::create_directory(in));
        std::vector<std::string> args{"-o", (in / e.output).string()};
        args.insert(args.end(), e.capture.begin(), e.capture.end());
        ravik_test::Child capture(command(args, in_shell("echo $$ > pid; " + e.script, folder_.path().string())));
        if (e.sent != 0) {
            ASSERT_TRUE(ravik_test::eventually([&] { return !fs::is_empty(in); }, 60s)) << "no temporary file";
        }
        if (e.ignored != 0) {
            const sigset_t ignored = ignored_by(std::stoi(ravik_test::read_file(pid_file)));
            EXPECT_TRUE(sigismember(&ignored, e.ignored)) << strsignal(e.ignored) << " is no longer ignored";
        }
        if (e.sent != 0) {
            capture.send(e.sent);
        }
        const std::optional<Outcome> end = capture.wait(60s);
        ASSERT_TRUE(end.has_value()) << "still running";
        EXPECT_EQ(end->signal, e.ends_by) << strsignal(end->signal) << "\n" << end->errors;
        EXPECT_TRUE(fs::is_empty(in)) << "the temporary file is left";
        fs::remove_all(in);
    }
}

TEST_F(Capture, ASignalDuringARewriteInPlaceIsActedOnOnceTheNewPictureIsWhole)
{
    if (!tampering_allowed()) {
        GTEST_SKIP() << "needs strace, to send signals at the rewrite's own system calls";
    }
    const std::vector<std::string> capture = {"-q", "--frames", "3", "電光"};
    std::vector<std::string> args{"-o", in_folder("picture.gif")};
    args.insert(args.end(), capture.begin(), capture.end());
    ASSERT_EQ(run(args).status, 0);
    const std::string picture = ravik_test::read_file(folder_ / "picture.gif");
    struct Sent {
        int signal;
        const char* name;
    } sent[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGUSR1, "SIGUSR1"}};
    for (const Sent& s : sent) {
        SCOPED_TRACE(s.name);
        // A file with two names is rewritten in place; the signal comes as
        // the space is reserved, as the old bytes are overwritten and as the
        // file is cut to its new size.
        const fs::path one = folder_ / "one.gif";
        const fs::path other = folder_ / "other.gif";
        ravik_test::write_file(one, "what was there before");
        fs::create_hard_link(one, other);
        args = {"-o", one.string()};
        args.insert(args.end(), capture.begin(), capture.end());
        const Outcome o =
            ravik_test::run(command(args, tampering(std::string("fallocate,pwrite64,ftruncate:signal=") + s.name)));
        EXPECT_EQ(o.signal, s.signal) << strsignal(o.signal) << "\n" << o.errors;
        EXPECT_TRUE(ravik_test::read_file(one) == picture) << "the new picture is not whole";
        EXPECT_TRUE(fs::equivalent(one, other));
        fs::remove(one);
        fs::remove(other);
    }
}

}  // namespace
