// The built program as a user runs it with pipes and files: the usage text's
// bytes, the start-up's own --help and --version, a headless run ended by a
// key from standard input, and a machine without the fonts or with a damaged
// one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"

namespace {

struct Outcome {
    bool exited = false;
    int status = -1;
    std::string out;
};

// Runs the binary with stdin fed from `input` (then closed) and stdout and
// stderr captured, no terminal and no display; kills it after timeout.  A
// wrapper command, if given, runs the binary as its arguments.
Outcome run(std::vector<std::string> args, const std::string& input, std::chrono::milliseconds timeout,
            bool close_stdin = true, std::vector<std::string> wrapper = {})
{
    const char* binary = std::getenv("RAVIK_BINARY");
    Outcome o;
    if (binary == nullptr) {
        return o;
    }
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(in[1]);
        close(out[0]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        std::vector<char*> argv;
        for (auto& w : wrapper) {
            argv.push_back(w.data());
        }
        argv.push_back(const_cast<char*>(binary));
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (!input.empty()) {
        EXPECT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    int keep_open = -1;
    if (close_stdin) {
        close(in[1]);
    } else {
        keep_open = in[1];
    }
    auto until = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        o.out.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    if (keep_open >= 0) {
        close(keep_open);
    }
    o.exited = WIFEXITED(status);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return o;
}

class Binary : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("RAVIK_BINARY") == nullptr) {
            GTEST_SKIP() << "RAVIK_BINARY not set";
        }
    }
};

TEST_F(Binary, UsageGoesThroughAPipeAsCodePage932Bytes)
{
    Outcome o = run({}, "", std::chrono::seconds(10));
    ASSERT_TRUE(o.exited);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.starts_with("Ravikon for DOS/V version1.00\r\n"));
    EXPECT_NE(o.out.find("\r\n\x81\x73\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x81\x74\r\n"), std::string::npos);
    EXPECT_TRUE(o.out.ends_with("20000)\r\n"));
}

TEST_F(Binary, AHeadlessRunEndsOnAKeyFromStandardInput)
{
    Outcome o = run({"テスト", "/w0"}, "x", std::chrono::seconds(20));
    ASSERT_TRUE(o.exited) << "killed after the timeout";
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");  // nothing drawn, nothing said
}

TEST_F(Binary, AnOpenPipeWithNothingInItIsNoKey)
{
    // The pipe stays open and empty: the program keeps scrolling.
    Outcome o = run({"テスト", "/w0"}, "", std::chrono::milliseconds(500), false);
    EXPECT_FALSE(o.exited);
}

const char* const USAGE_END = "20000)\r\n";

TEST_F(Binary, HelpAndVersionAloneAreTheStartupsAndAnythingElseIsTheText)
{
    Outcome help = run({"--help"}, "", std::chrono::seconds(10));
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Ravikon for DOS/V version1.00\r\n"));
    const std::size_t usage_end = help.out.find(USAGE_END);
    ASSERT_NE(usage_end, std::string::npos);
    const std::string linux_help = help.out.substr(usage_end + std::strlen(USAGE_END));
    for (const char* topic : {"Keys:", "Ctrl+C", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "TERM", "COLORTERM", "XDG_DATA_DIRS",
                              "xfonts-shinonome", "xfonts-efont-unicode", "unifont", "ravik(1)"}) {
        EXPECT_NE(linux_help.find(topic), std::string::npos) << topic;
    }

    Outcome version = run({"--version"}, "", std::chrono::seconds(10));
    ASSERT_TRUE(version.exited);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("ravik [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;

    // As a text, or beside another argument, they are the sign's to show.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-h"}, {"--help", "/w0"}, {"--version", "--help"}, {"--HELP"}}) {
        Outcome shown = run(args, "x", std::chrono::seconds(20));
        ASSERT_TRUE(shown.exited) << args[0];
        EXPECT_EQ(shown.status, 0) << args[0];
        EXPECT_EQ(shown.out, "") << args[0];
    }
}

// The help is for people: in their locale's charset, UTF-8 in the C locale,
// through a pipe as on a terminal.  The usage text alone (above) keeps the
// program's CP932 bytes.
TEST_F(Binary, HelpReachesAPipeInTheLocalesCharset)
{
    for (const char* lang : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(lang);
        Outcome help = run({"--help"}, "", std::chrono::seconds(10), true, {"env", std::string("LANG=") + lang});
        ASSERT_TRUE(help.exited);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("\r\n使用法：ravik <文字列> [option]\r\n《オプション》\r\n"), std::string::npos)
            << help.out;
        EXPECT_NE(help.out.find("See ravik(1)."), std::string::npos);
    }
}

// What the start-up writes on standard output, written or reported: status
// 1 and the reason, never a silent 0 with nothing arrived.
TEST_F(Binary, AFailedWriteOfUsageHelpOrVersionEndsWithStatusOneAndTheReason)
{
    const std::vector<std::string> to_full_disk = {"sh", "-c", "exec \"$0\" \"$@\" > /dev/full"};
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--help"}, {"--version"}}) {
        SCOPED_TRACE(args.empty() ? "usage" : args[0]);
        Outcome o = run(args, "", std::chrono::seconds(10), true, to_full_disk);
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "ravik: cannot write standard output: No space left on device\n");
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVIK_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RAVIK_ADDRESS_SANITIZER 1
#endif

// Out of memory wherever it strikes: the address space limited from where
// the program barely loads up to where it runs through, in steps finer than
// most of its allocations.  Each run ends with status 0, or with status 1
// and one line that says out of memory; none by a signal (an abort, an
// uncaught exception, a crash).  AddressSanitizer's shadow memory needs far
// more address space than any such limit.
TEST_F(Binary, OutOfMemoryAnywhereIsSaidAsSuchWithStatusOne)
{
#ifdef RAVIK_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer needs the address space";
#endif
    constexpr long long KIB = 1024;
    constexpr long long FIRST_LIMIT = 2048 * KIB;
    constexpr long long LAST_LIMIT = 64 * 1024 * KIB;
    constexpr long long STEP = 64 * KIB;
    // So many runs through in a row: the limits above need no look.
    constexpr int RUNS_THROUGH_ENOUGH = 8;
    const std::regex out_of_memory("ravik: [^\n]*out of memory[^\n]*\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--help"}, {"テスト", "/w0"}}) {
        SCOPED_TRACE(args.empty() ? "usage" : args[0]);
        int runs_through = 0;
        bool said = false;
        for (long long limit = FIRST_LIMIT; limit <= LAST_LIMIT && runs_through < RUNS_THROUGH_ENOUGH;
             limit += STEP) {
            // What the program says on standard error alone; its key comes
            // from the shell, as the program may end before it reads one.
            const std::vector<std::string> limited = {
                "sh", "-c", "printf x | prlimit --as=" + std::to_string(limit) + " \"$0\" \"$@\" > /dev/null"};
            Outcome o = run(args, "", std::chrono::seconds(20), true, limited);
            ASSERT_TRUE(o.exited) << "at " << limit / KIB << " KiB: " << o.out;
            // The dynamic loader's, before the program is there.
            constexpr int LOADER_FAILED = 127;
            if (o.status == LOADER_FAILED) {
                continue;
            }
            runs_through = o.status == 0 ? runs_through + 1 : 0;
            if (o.status != 0) {
                said = true;
                EXPECT_EQ(o.status, 1) << "at " << limit / KIB << " KiB: " << o.out;
                EXPECT_TRUE(std::regex_match(o.out, out_of_memory)) << "at " << limit / KIB << " KiB: " << o.out;
            }
        }
        EXPECT_TRUE(said) << "never out of memory";
        EXPECT_EQ(runs_through, RUNS_THROUGH_ENOUGH) << "never ran through";
    }
}

// A machine without the fonts: a mount namespace of its own with empty
// folders over the font folders.  Needs user namespaces (or root).
TEST_F(Binary, WithoutFontsTheUsageWorksAndTheSignNamesEveryMissingPackage)
{
    const std::vector<std::string> no_fonts = {
        "unshare", "--map-root-user", "--mount", "sh", "-c",
        "for d in /usr/share/fonts/X11/misc /usr/local/share/fonts/X11/misc /usr/share/unifont; do"
        "  if [ -d $d ]; then mount -t tmpfs none $d || exit 125; fi; "
        "done; XDG_DATA_DIRS=/nonexistent exec \"$0\" \"$@\"",
    };
    Outcome probe = run({"--version"}, "", std::chrono::seconds(10), true, no_fonts);
    if (!probe.exited || probe.status != 0) {
        GTEST_SKIP() << "no mount namespace here: " << probe.out;
    }

    Outcome usage = run({}, "", std::chrono::seconds(10), true, no_fonts);
    EXPECT_EQ(usage.status, 0);
    EXPECT_TRUE(usage.out.ends_with(USAGE_END));
    Outcome help = run({"--help"}, "", std::chrono::seconds(10), true, no_fonts);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(USAGE_END), std::string::npos);

    Outcome sign = run({"\u30C6\u30B9\u30C8"}, "x", std::chrono::seconds(10), true, no_fonts);
    ASSERT_TRUE(sign.exited);
    EXPECT_EQ(sign.status, 1);
    for (const char* file : {"shnmk16.pcf.gz", "shnm8x16r.pcf.gz", "f16.pcf.gz", "unifont_jp.hex"}) {
        EXPECT_NE(sign.out.find(file), std::string::npos) << file;
    }
    EXPECT_TRUE(sign.out.ends_with("apt-get install xfonts-shinonome xfonts-efont-unicode unifont\n")) << sign.out;
}

// A damaged font file in the place of an installed one, bind-mounted over it
// in a mount namespace of its own (which needs no privilege where user
// namespaces are allowed): the program ends with status 1 and says which
// file is damaged and which package to reinstall, once the screen is back.
TEST_F(Binary, ADamagedFontEndsTheProgramWithItsPathAndPackage)
{
    if (std::system("unshare -rm true 2>/dev/null") != 0) {
        GTEST_SKIP() << "no mount namespace for an unprivileged user here";
    }
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("ravik-empty-font-" + std::to_string(::getpid()));
    std::ofstream{empty};
    const std::string installed = pc::find_font_files().jis_x0208;
    // What the program says on standard error alone.
    const std::vector<std::string> damaged = {
        "unshare", "-rm", "sh", "-c",
        "mount --bind '" + empty.string() + "' '" + installed + "' && exec \"$0\" \"$@\" >/dev/null",
    };
    Outcome said = run({"\u30C6\u30B9\u30C8", "/w0"}, "x", std::chrono::seconds(20), true, damaged);
    std::filesystem::remove(empty);
    ASSERT_TRUE(said.exited);
    EXPECT_EQ(said.status, 1);
    EXPECT_EQ(said.out, "ravik: " + installed + ": not a font FreeType can read; reinstall the Debian package "
                        "xfonts-shinonome\n");
}

}  // namespace
