// The terminal tests' tmux pane leaves nothing behind: its server ends and
// its socket is gone with it.
#include "tests/support/tmux_pane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The process runs, and is not a zombie that nobody reaped.
bool running(const std::string& pid)
{
    try {
        const std::string stat = ravik_test::read_file("/proc/" + pid + "/stat");
        return stat.find(") Z ") == std::string::npos;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(TmuxPane, LeavesNeitherItsServerNorItsSocket)
{
    if (!ravik_test::installed("tmux")) {
        GTEST_SKIP() << "tmux is missing";
    }
    std::string socket;
    std::string server;
    {
        const ravik_test::TmuxPane pane("exec sleep 60", {});
        socket = pane.format("socket_path");
        server = pane.format("pid");
        ASSERT_FALSE(socket.empty());
        ASSERT_FALSE(server.empty());
        socket.pop_back();
        server.pop_back();
        ASSERT_TRUE(std::filesystem::is_socket(socket)) << socket;
        ASSERT_TRUE(running(server));
    }
    EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
    EXPECT_TRUE(ravik_test::eventually([&] { return !running(server); })) << "tmux server " << server;
}

}  // namespace
