// A tmux server of its own for a test: one 80 x 25 pane without a status
// line, whose contents and modes can be read back and into which keys can
// be typed.  Torn down at the end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ravik_test {

inline std::string output_of(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        ::pclose(pipe);
    }
    return out;
}

inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

class TmuxPane {
public:
    // command runs in the pane, in a folder of its own, which holds the
    // files given (name, contents) from the start.
    TmuxPane(const std::string& command, const std::vector<std::pair<std::string, std::string>>& files)
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // A socket of its own for each pane: a server just killed may still
        // be going away, and a new session on its socket would die with it.
        static int panes = 0;
        socket_ = std::string("ravik-pane-") + std::to_string(::getpid()) + "-" + test->name() + "-" +
                  std::to_string(++panes);
        for (char& c : socket_) {
            c = c == '/' ? '-' : c;
        }
        directory_ = std::filesystem::temp_directory_path() / socket_;
        std::filesystem::create_directories(directory_);
        std::ofstream(directory_ / "tmux.conf") << "set -g status off\n";
        for (const auto& [name, contents] : files) {
            std::ofstream(directory_ / name) << contents;
        }
        tmux("-f " + quoted((directory_ / "tmux.conf").string()) + " new-session -d -x 80 -y 25 -c " +
             quoted(directory_.string()) + " " + quoted(command));
    }
    ~TmuxPane()
    {
        tmux("kill-server");
        std::filesystem::remove_all(directory_);
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string tmux(const std::string& arguments) const
    {
        return output_of("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
    }

    // The pane's lines with their SGR colours, and their trailing spaces,
    // which may be coloured cells.
    std::string capture() const { return tmux("capture-pane -p -e -N"); }
    std::string format(const std::string& name) const { return tmux("display-message -p '#{" + name + "}'"); }

    // Types text as it is, then Enter.
    void type_line(const std::string& text) const
    {
        tmux("send-keys -l " + quoted(text));
        tmux("send-keys Enter");
    }
    void press(const std::string& key) const { tmux("send-keys " + key); }

    std::filesystem::path file(const std::string& name) const { return directory_ / name; }
    bool has(const std::string& name) const { return std::filesystem::exists(directory_ / name); }
    // The file is there with something in it: a script's line that writes
    // it has run.
    bool written(const std::string& name) const { return has(name) && !read_file(file(name)).empty(); }
    const std::filesystem::path& directory() const { return directory_; }

private:
    std::string socket_;
    std::filesystem::path directory_;
};

// A test of the built program, which RAVIK_BINARY names, in a terminal the
// commands given (one shell word each, such as tmux) provide.  Skipped when
// the program or one of the commands is missing.
class BuiltProgramTest : public ::testing::Test {
protected:
    explicit BuiltProgramTest(std::vector<std::string> commands) : commands_(std::move(commands)) {}

    void SetUp() override
    {
        const char* binary = std::getenv("RAVIK_BINARY");
        if (binary == nullptr || ::access(binary, X_OK) != 0) {
            GTEST_SKIP() << "the program is not built";
        }
        for (const std::string& command : commands_) {
            if (std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) != 0) {
                GTEST_SKIP() << command << " is missing";
            }
        }
        binary_ = binary;
    }

    std::string binary_;

private:
    std::vector<std::string> commands_;
};

}  // namespace ravik_test
