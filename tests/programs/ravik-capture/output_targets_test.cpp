// Where -o points decides how the picture is written, as cp and install
// decide: a device, a FIFO or standard output is written as it is (but a
// picture is not written onto a terminal, as gzip writes none), a link
// is followed, a file keeps what makes it that file (its mode, owner,
// group and other names) and is not replaced where the user may not write
// it; and no temporary file is left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/programs/ravik-capture/capture_fixture.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using capture_test::Capture;
using ravik_test::Outcome;
using ravik_test::read_file;
using ravik_test::write_file;

const std::vector<std::string> SIGN = {"--start", "1", "電光"};
const std::string OLD_BYTES = "what was there before";

// The file's bytes, or a word that no picture is, when there is none.
std::string bytes_of(const fs::path& file) { return fs::is_regular_file(file) ? read_file(file) : "(no file)"; }

struct stat status_of(const fs::path& path)
{
    struct stat s {};
    EXPECT_EQ(::lstat(path.c_str(), &s), 0) << path;
    return s;
}

// A socket bound to path, open while this lives.
class BoundSocket {
public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    }
    ~BoundSocket() { ::close(fd_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int fd_;
};

TEST_F(Capture, WhatThePathNamesIsWrittenAsItIsAndKeepsWhatMakesItThatFile)
{
    const bool root = ::geteuid() == 0;
    const fs::path reference = folder_ / "reference.png";
    std::vector<std::string> plain{"-o", reference.string()};
    plain.insert(plain.end(), SIGN.begin(), SIGN.end());
    ASSERT_EQ(run(plain).status, 0);
    const std::string picture = read_file(reference);

    const std::string longest_name = std::string(251, 'n').append(".png");
    int reader = -1;  // of the FIFO, open before the capture starts
    std::optional<BoundSocket> socket;
    struct Target {
        const char* what;
        // Makes what -o names in the folder; gives the -o argument.
        std::function<std::string(const fs::path& in)> make;
        int status;
        std::string says;  // standard error after "ravik-capture: "
        std::function<void(const fs::path& in, const Outcome&)> check;
        std::vector<std::string> options = {};
        // How the shell runs it, "$@" being the program and its arguments.
        std::string script = "exec \"$@\"";
    };
    std::vector<Target> targets =
        {
            {"a device, through a link",
             [](const fs::path& in) {
        fs::create_symlink("/dev/null", in / "null.png");
        return "null.png";
             },
             0, "",
             [](const fs::path& in, const Outcome&) {
        EXPECT_TRUE(fs::is_symlink(in / "null.png"));
        EXPECT_TRUE(S_ISCHR(status_of("/dev/null").st_mode));
            }},
                        {"a full device, through a link",
                         [](const fs::path& in) {
        fs::create_symlink("/dev/full", in / "full.png");
        return "full.png";
                         },
                         1, "cannot write full.png: No space left on device\n",
                         [](const fs::path& in, const Outcome&) { EXPECT_TRUE(fs::is_symlink(in / "full.png")); }},
        {"a FIFO with a reader",
         [&](const fs::path& in) {
        EXPECT_EQ(::mkfifo((in / "fifo").c_str(), 0600), 0);
        reader = ::open((in / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return "fifo";
         },
         0,
         "",
         [&](const fs::path& in, const Outcome&) {
        EXPECT_TRUE(S_ISFIFO(status_of(in / "fifo").st_mode));
        std::string read(picture.size() + 1, '\0');
        const ssize_t n = ::read(reader, read.data(), read.size());
        ::close(reader);
        EXPECT_EQ(read.substr(0, n < 0 ? 0 : static_cast<std::size_t>(n)), picture);
        },
        {"--format", "png"}},
        {"a socket",
         [&](const fs::path& in) {
        socket.emplace(in / "socket");
        return "socket";
         },
         1,
         "cannot write socket: No such device or address\n",
         [](const fs::path& in, const Outcome&) { EXPECT_TRUE(S_ISSOCK(status_of(in / "socket").st_mode)); },
         {"--format", "png"}},
        {"a link to a file",
         [](const fs::path& in) {
        write_file(in / "file.png", OLD_BYTES);
        fs::create_symlink("file.png", in / "link.png");
        return "link.png";
         },
         0, "",
         [&](const fs::path& in, const Outcome&) {
        EXPECT_TRUE(fs::is_symlink(in / "link.png"));
        EXPECT_EQ(bytes_of(in / "file.png"), picture);
        }},
        {"a link to a file not there yet",
         [](const fs::path& in) {
        fs::create_symlink("new.png", in / "link.png");
        return "link.png";
         },
         0, "",
         [&](const fs::path& in, const Outcome&) {
        EXPECT_TRUE(fs::is_symlink(in / "link.png"));
        EXPECT_EQ(bytes_of(in / "new.png"), picture);
        }},
        {"a file with two names",
         [](const fs::path& in) {
        write_file(in / "one.png", OLD_BYTES);
        fs::create_hard_link(in / "one.png", in / "two.png");
        return "one.png";
         },
         0, "",
         [&](const fs::path& in, const Outcome&) {
        EXPECT_TRUE(fs::equivalent(in / "one.png", in / "two.png"));
        EXPECT_EQ(bytes_of(in / "two.png"), picture);
        }},
        {"a file the user may not write, in a folder anyone may",
         [](const fs::path& in) {
        write_file(in / "read-only.png", OLD_BYTES);
        fs::permissions(in / "read-only.png", fs::perms(0444));
        fs::permissions(in, fs::perms(0777));
        return "read-only.png";
         },
         1,
         "cannot write read-only.png: Permission denied\n",
         [](const fs::path& in, const Outcome&) {
        EXPECT_EQ(bytes_of(in / "read-only.png"), OLD_BYTES);
        EXPECT_EQ(status_of(in / "read-only.png").st_mode & 07777, 0444u);
        },
        {},
        // Root may write any file; root without its capabilities may not.
        root ? "exec setpriv --bounding-set=-all --inh-caps=-all \"$@\"" : "exec \"$@\""},
        {"standard output", [](const fs::path&) { return "-"; }, 0, "",
         [&](const fs::path& in, const Outcome& o) {
        EXPECT_EQ(o.output, picture);
        EXPECT_FALSE(fs::exists(in / "-"));
         }},
        {"standard output, a GIF",
         [](const fs::path&) { return "-"; },
         0,
         "",
         [](const fs::path& in, const Outcome& o) {
        EXPECT_TRUE(o.output.starts_with("GIF89a"));
        EXPECT_FALSE(fs::exists(in / "-"));
         },
         {"--format", "gif", "--frames", "2"}},
        {"standard output on a full device",
         [](const fs::path&) { return "-"; },
         1,
         "cannot write standard output: No space left on device\n",
         [](const fs::path& in, const Outcome&) { EXPECT_FALSE(fs::exists(in / "-")); },
         {},
         "exec \"$@\" > /dev/full"},
        {"a name of 255 bytes, the most a file system takes", [&](const fs::path&) { return longest_name; }, 0, "",
         [&](const fs::path& in, const Outcome&) { EXPECT_EQ(bytes_of(in / longest_name), picture); }},
        };
    // Only its owner may read it; anyone may run it.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0755)}) {
        targets.push_back({"a file of its own mode",
                           [mode](const fs::path& in) {
            write_file(in / "mode.png", OLD_BYTES);
            fs::permissions(in / "mode.png", mode);
            return "mode.png";
                           },
                           0, "",
                           [&, mode](const fs::path& in, const Outcome&) {
            EXPECT_EQ(status_of(in / "mode.png").st_mode & 07777, static_cast<mode_t>(mode));
            EXPECT_EQ(bytes_of(in / "mode.png"), picture);
        }});
    }
    if (root) {
        targets.push_back({"another user's file, written by root",
                           [](const fs::path& in) {
            write_file(in / "theirs.png", OLD_BYTES);
            fs::permissions(in / "theirs.png", fs::perms(0640));
            EXPECT_EQ(::chown((in / "theirs.png").c_str(), 4321, 8765), 0);
            return "theirs.png";
                           },
                           0, "",
                           [&](const fs::path& in, const Outcome&) {
            const struct stat s = status_of(in / "theirs.png");
            EXPECT_EQ(s.st_uid, 4321u);
            EXPECT_EQ(s.st_gid, 8765u);
            EXPECT_EQ(s.st_mode & 07777, 0640u);
            EXPECT_EQ(bytes_of(in / "theirs.png"), picture);
        }});
    }

    int number = 0;
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        const fs::path in = folder_ / ("target-" + std::to_string(++number));
        ASSERT_TRUE(fs::create_directory(in));
        std::vector<std::string> args{"-o", t.make(in)};
        args.insert(args.end(), t.options.begin(), t.options.end());
        args.insert(args.end(), SIGN.begin(), SIGN.end());
        const Outcome o = ravik_test::run(command(args, in_shell(t.script, in.string())));
        EXPECT_EQ(o.status, t.status) << o.errors;
        EXPECT_EQ(o.errors, t.says.empty() ? "" : "ravik-capture: " + t.says);
        t.check(in, o);
        for (const auto& entry : fs::directory_iterator(in)) {
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
        }
        socket.reset();
    }
}

TEST_F(Capture, StandardOutputOnATerminalIsRefusedAndNothingIsWrittenThere)
{
    for (const std::vector<std::string>& format : {std::vector<std::string>{}, {"--format", "gif"}}) {
        SCOPED_TRACE(testing::PrintToString(format));
        std::vector<std::string> args{"-o", "-"};
        args.insert(args.end(), format.begin(), format.end());
        args.insert(args.end(), SIGN.begin(), SIGN.end());
        ravik_test::Command on_terminal = command(args);
        on_terminal.input = ravik_test::Terminal{};
        const Outcome o = ravik_test::run(on_terminal);
        EXPECT_EQ(o.status, 1);
        // All the terminal shows, with its own line end.
        EXPECT_EQ(o.output,
                  "ravik-capture: a picture is not written to a terminal: redirect standard output, or give -o "
                  "FILE\r\n");
    }
}

}  // namespace
