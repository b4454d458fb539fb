// A tmux server of its own for a test: one 80 x 25 pane without a status
// line, whose contents and modes can be read back and into which keys can
// be typed.  Torn down at the end, its socket with it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/built_programs.h"
#include "tests/support/child_process.h"
#include "tests/support/eventually.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace ravik_test {

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

class TmuxPane {
public:
    // command runs in the pane, in a folder of its own, which holds the
    // files given (name, contents) from the start.
    TmuxPane(const std::string& command, const std::vector<std::pair<std::string, std::string>>& files)
    {
        write_file(folder_ / "tmux.conf", "set -g status off\n");
        for (const auto& [name, contents] : files) {
            write_file(folder_ / name, contents);
        }
        tmux("-f " + quoted((folder_ / "tmux.conf").string()) + " new-session -d -x 80 -y 25 -c " +
             quoted(folder_.path().string()) + " " + quoted(command));
    }
    // The server's socket is in the pane's folder, not in tmux's own: it
    // goes with the folder, though the server leaves it behind.
    ~TmuxPane() { tmux("kill-server"); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // A tmux command on the pane's server; arguments are words for the
    // shell.
    std::string tmux(const std::string& arguments) const
    {
        return run({.words = {"sh", "-c", "exec tmux -S " + quoted(socket_.string()) + " " + arguments},
                    .time_limit = std::chrono::seconds(10)})
            .output;
    }

    // The pane's lines with their SGR colors, and their trailing spaces,
    // which may be colored cells; of another pane of the server's (as
    // tmux's -t names it) when target is given.
    std::string capture(const std::string& target = "") const { return tmux("capture-pane -p -e -N" + to(target)); }
    std::string format(const std::string& name, const std::string& target = "") const
    {
        return tmux("display-message -p" + to(target) + " '#{" + name + "}'");
    }

    // Types text as it is, then Enter.
    void type_line(const std::string& text) const
    {
        tmux("send-keys -l " + quoted(text));
        tmux("send-keys Enter");
    }
    void press(const std::string& key) const { tmux("send-keys " + key); }

    std::filesystem::path file(const std::string& name) const { return folder_ / name; }
    bool has(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
    // The file is there with something in it: a script's line that writes
    // it has run.
    bool written(const std::string& name) const { return has(name) && !read_file(file(name)).empty(); }
    const std::filesystem::path& directory() const { return folder_.path(); }

private:
    static std::string to(const std::string& target) { return target.empty() ? "" : " -t " + quoted(target); }

    TempFolder folder_{"pane"};
    // A server of its own for each pane: one just killed may still be going
    // away, and a new session on its socket would die with it.
    std::filesystem::path socket_ = folder_ / "tmux.socket";
};

// A test of the built program in a terminal the commands given (such as
// tmux) provide.  Skipped when one of the commands is missing.
class BuiltProgramTest : public ::testing::Test {
protected:
    explicit BuiltProgramTest(std::vector<std::string> commands) : commands_(std::move(commands)) {}

    void SetUp() override
    {
        for (const std::string& command : commands_) {
            if (!installed(command)) {
                GTEST_SKIP() << command << " is missing";
            }
        }
    }

    std::string binary_ = ravik_program().string();

private:
    std::vector<std::string> commands_;
};

}  // namespace ravik_test
