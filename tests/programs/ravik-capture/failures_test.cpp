// What goes wrong in ravik-capture is told, and leaves no file: the file
// appears only once it is complete, and an error or Ctrl+C takes the
// temporary one away.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pc/dosv/dosv_font.h"
#include "tests/programs/ravik-capture/capture_fixture.h"
#include "tests/support/files.h"
#include "tests/support/mount_namespace.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using capture_test::Capture;
using ravik_test::Outcome;

// Every case names its output in one folder that holds a single file, "plain". That file serves as
// a path component that is no folder, and after each run it must still be the only entry, so a
// leftover output or temporary file of any name is noticed.
TEST_F(Capture, BadInputIsToldAndLeavesNoFile)
{
    ASSERT_TRUE(fs::create_directory(folder_ / "out"));
    const std::string out = (folder_ / "out").string();
    ravik_test::write_file(out + "/plain", "a file, not a folder");
    // Status 2 goes with a command line that is wrong on its face, such as --steps 0; status 1
    // with one that is well formed but cannot be carried out, such as a missing folder. Two limits
    // worked out: 20 pictures from step 999990 end with the one after step 999990 + 19 = 1000009,
    // and a 640 x 480 picture at scale 13 is 8320 wide, over 8192, while scale 12 gives 7680.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string says;
    } cases[] = {
        {{"-o", out + "/plain/sign.png", "電光"}, 1, "cannot write " + out + "/plain/sign.png: Not a directory"},
        {{"-o", out + "/none/sign.gif", "電光"}, 1, "No such file or directory"},
        {{"-o", out + "/sign.bmp", "電光"}, 2, "name it .png, .gif or .webp"},
        {{"-o", out + "/sign", "電光"}, 2, "name it .png, .gif or .webp"},
        {{"-o", out + "/sign.gif", "--steps", "0", "電光"}, 2, "--steps must be a whole number from 1 to 1000000"},
        {{"-o", out + "/sign.gif", "--steps", "-3", "電光"}, 2, "--steps must be a whole number"},
        {{"-o", out + "/sign.gif", "--start", "1000001", "電光"}, 2, "--start must be a whole number from 0"},
        {{"-o", out + "/sign.gif", "--start", "999990", "--steps", "20", "電光"},
         1,
         "the last picture would be the one after step 1000009; at most 1000000"},
        {{"-o", out + "/sign.png", "--scale", "13", "電光"},
         1,
         "--scale 13 makes the picture 8320 x 6240 pixels; a side has at most 8192 (--scale 12 at most here)"},
        {{"-o", out + "/sign.png", "--steps", "3", "電光"}, 2, "a PNG is a still"},
        {{"-o", out + "/sign.gif", "--steps", "3", "--frames", "3", "電光"}, 2, "not both"},
        {{"-o", out + "/sign.gif", ""}, 1, "the text has no characters, so nothing scrolls"},
        {{"-o", out + "/sign.png", "--start", "1", ""}, 1, "only --start 0 shows it"},
        {{"-o", out + "/sign.gif"}, 2, "no text for the sign to show"},
        {{"電光"}, 2, "no output file"},
        {{"--frobnicate", "-o", out + "/sign.gif", "電光"}, 2, "unknown option '--frobnicate'"},
        // Names quoted as coreutils quotes them, so that a message stays one
        // line and an ESC in a name does not reach the terminal.
        {{"-o", out + "/no\ndir/x.png", "電光"},
         1,
         "cannot write '" + out + "/no'$'\\n''dir/x.png': No such file or directory"},
        {{"-o", out + "/\x1b[31mred/x.gif", "電光"},
         1,
         "cannot write '" + out + "/'$'\\033''[31mred/x.gif': No such file or directory"},
        {{"-o", out + "/a b/x.gif", "電光"}, 1, "cannot write '" + out + "/a b/x.gif': No such file or directory"},
        {{"-o", out + "/sign\n.bmp", "電光"}, 2, "cannot tell the format of '" + out + "/sign'$'\\n''.bmp': name it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, c.status);
        EXPECT_TRUE(o.errors.starts_with("ravik-capture: ")) << o.errors;
        // The expected words must be in the first line, so a message broken in two by a line feed
        // in a file name fails. Without any line feed, find gives npos and the whole text is
        // taken.
        const std::string first_line = o.errors.substr(0, o.errors.find('\n'));
        EXPECT_NE(first_line.find(c.says), std::string::npos) << o.errors;
        // Looked for in the whole output, not just the first line: no raw ESC may reach the
        // terminal.
        EXPECT_EQ(o.errors.find('\x1b'), std::string::npos) << o.errors;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(out)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left, std::vector<std::string>{"plain"});
    }
}

TEST_F(Capture, AMissingOrDamagedFontIsToldAndLeavesNoFile)
{
    // An empty file bind-mounted over an installed font, or an empty folder
    // over the folder of the bitmap fonts, in a mount namespace of its own.
    if (!ravik_test::private_mounts_allowed()) {
        GTEST_SKIP() << "no mount namespace for an unprivileged user here";
    }
    const fs::path empty_file = folder_ / "empty";
    ravik_test::write_file(empty_file, "");
    const fs::path empty_folder = folder_ / "nothing";
    ASSERT_TRUE(fs::create_directory(empty_folder));
    // Asked of the same lookup the project uses for its fonts, so the test covers the file really
    // installed here instead of a path written into the test.
    const fs::path installed = pc::find_font_files().jis_x0208;
    // An empty last_line stands for a message of one line, whose first line is then also its last.
    struct Case {
        const char* what;
        std::vector<std::string> wrapper;
        std::string first_line;
        std::string last_line;
    } cases[] = {
        {"damaged", ravik_test::with_file_over(installed, empty_file),
         installed.string() + ": not a font FreeType can read; reinstall the Debian package xfonts-shinonome", ""},
        {"missing", ravik_test::with_file_over(installed.parent_path(), empty_folder),
         "the 16-dot Japanese font shnmk16.pcf.gz is not installed (Debian package xfonts-shinonome)",
         "install them with: apt-get install xfonts-shinonome xfonts-efont-unicode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and removed at its end, so the check for an empty folder sees
        // only this run.
        ASSERT_TRUE(fs::create_directory(folder_ / "out"));
        const Outcome o = ravik_test::run(command({"-o", in_folder("out/sign.png"), "電光"}, c.wrapper));
        EXPECT_EQ(o.status, 1);
        // Every line with the one prefix.
        std::vector<std::string> lines;
        // Cuts the output into lines. A last line without a line feed is still taken: find gives
        // npos, substr stops at the end of the text, and the loop ends.
        for (std::size_t at = 0; at < o.errors.size();) {
            const std::size_t end = o.errors.find('\n', at);
            const std::string line = o.errors.substr(at, end - at);
            EXPECT_TRUE(line.starts_with("ravik-capture: ")) << line;
            // The sizeof counts the terminating zero, hence the - 1, which leaves the 15
            // characters of the prefix. The min keeps substr from throwing on a line shorter than
            // that, so a wrong line is reported and not turned into an exception.
            lines.push_back(line.substr(std::min(line.size(), sizeof "ravik-capture: " - 1)));
            at = end == std::string::npos ? o.errors.size() : end + 1;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.first_line);
        EXPECT_EQ(lines.back(), c.last_line.empty() ? c.first_line : c.last_line);
        EXPECT_TRUE(o.errors.ends_with("\n"));
        EXPECT_TRUE(fs::is_empty(folder_ / "out")) << "the temporary file is removed";
        fs::remove_all(folder_ / "out");
    }
}

TEST_F(Capture, RunningOutOfMemoryIsToldAsSuchAndLeavesNoFile)
{
#ifdef RAVIK_SANITIZE
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    // A WebP of the whole screen at scale 12 wants some 900 MB; the sign
    // and its fonts take a tenth of the limit.
    ASSERT_TRUE(fs::create_directory(folder_ / "out"));
    // The shell sets the limit on itself and exec keeps it for the program. ulimit -v counts in
    // KiB, so 262144 is 256 MiB of address space, less than a third of what the picture wants.
    const Outcome o =
        ravik_test::run(command({"-o", in_folder("out/big.webp"), "--screen", "-x", "12", "--frames", "2", "電光"},
                                in_shell("ulimit -v 262144; exec \"$@\"")));
    EXPECT_EQ(o.status, 1);
    // The whole of standard error is compared, so an uncaught exception's message, or a second
    // line, would fail here.
    EXPECT_EQ(o.errors, "ravik-capture: out of memory\n");
    EXPECT_TRUE(fs::is_empty(folder_ / "out")) << "the temporary file is removed";
#endif
}

TEST_F(Capture, ALongCaptureShowsItsProgressOnATerminalAndCtrlCLeavesNoFile)
{
    // A million steps take longer than the moment before the bar shows.
    ravik_test::Command far = command({"-o", in_folder("far.png"), "--start", "1000000", "電光"});
    // The other tests have no terminal; this one needs it for the progress bar to show.
    far.input = ravik_test::Terminal{};
    ravik_test::Child capture(far);
    // Waits for the bar's percent sign before sending the signal, so that Ctrl+C arrives in the
    // middle of the capture and not while the program is still starting.
    capture.read_until("%", 60s);
    capture.send(SIGINT);
    // A limit on the wait turns a program that ignores the signal into a failure, not a test that
    // hangs.
    const std::optional<Outcome> end = capture.wait(30s);
    ASSERT_TRUE(end.has_value()) << "Ctrl+C did not end it";
    EXPECT_NE(end->output.find("\rravik-capture ["), std::string::npos) << end->output;
    // The program must end by SIGINT itself and not by an ordinary exit, so that a shell that
    // started it can tell it was interrupted.
    EXPECT_EQ(end->signal, SIGINT);
    // The output was to go straight into the test's folder, so that folder must hold nothing at
    // all.
    EXPECT_TRUE(fs::is_empty(folder_.path())) << "the temporary file is removed";
}

// A file with two names on a small tmpfs, rewritten in place with a GIF of
// 300 steps of 電光 (960,181 bytes) over its 100,000 bytes.
class SmallDisk : public Capture {
protected:
    // The capture on a tmpfs of this size (mount's size=), under the
    // wrapper given; afterwards the folder holds copies of the file under
    // either name and their inode numbers.
    Outcome rewrite_on(const std::string& size, const std::vector<std::string>& wrapper = {})
    {
        ravik_test::write_file(folder_ / "old.gif", old_bytes);
        // A setup step that fails exits with 99, which cannot be taken for the program's own 0 or
        // 1. The folder may be there from an earlier round, hence mkdir -p. The tmpfs is gone once
        // the namespace ends, so both names are copied out before that, and the program's status
        // is kept aside because the copying would replace it.
        const std::string script =
            "mkdir -p disk && mount -t tmpfs -o size=" + size +
            " tmpfs disk && cp old.gif disk/sign.gif && ln disk/sign.gif disk/link.gif || exit 99"
            "; \"$@\"; status=$?"
            "; cp disk/sign.gif sign.gif; cp disk/link.gif link.gif"
            "; stat -c %i disk/sign.gif disk/link.gif > inodes; exit $status";
        // The command nests from the outside in: the namespace with its script, then the wrapper,
        // then the program. The script runs the last two as "$@", so a wrapper does not affect the
        // mounting and copying around them.
        std::vector<std::string> words = ravik_test::in_mount_namespace(script, folder_.path());
        words.insert(words.end(), wrapper.begin(), wrapper.end());
        // A relative path, as the script works in the test's folder; the error message quotes it
        // in the same form.
        std::vector<std::string> args{"-o", "disk/sign.gif"};
        args.insert(args.end(), LONG_GIF.begin(), LONG_GIF.end());
        return ravik_test::run(command(args, words));
    }
    // Both names show these bytes, and are one file.
    void expect_both_names_hold(const std::string& bytes) const
    {
        // Compared inside EXPECT_TRUE, so that a mismatch does not print close to a million bytes.
        EXPECT_TRUE(ravik_test::read_file(folder_ / "sign.gif") == bytes) << "sign.gif is not what it should be";
        EXPECT_TRUE(ravik_test::read_file(folder_ / "link.gif") == bytes) << "link.gif is not what it should be";
        const std::string inodes = ravik_test::read_file(folder_ / "inodes");
        // The file has one inode number per line, so the first line with its line feed must equal
        // the rest, as in "7\n7\n". A program that put a new file in the place of sign.gif would
        // give two different numbers.
        const std::size_t line_end = inodes.find('\n');
        EXPECT_EQ(inodes.substr(0, line_end + 1), inodes.substr(line_end + 1)) << "no longer one file";
    }
    // The bytes a successful rewrite has to leave: the same arguments, written to a new file in
    // the test's folder and not on the small disk. This relies on equal arguments giving equal
    // files.
    std::string picture() const
    {
        std::vector<std::string> args{"-o", in_folder("picture.gif")};
        args.insert(args.end(), LONG_GIF.begin(), LONG_GIF.end());
        EXPECT_EQ(run(args).status, 0);
        return ravik_test::read_file(folder_ / "picture.gif");
    }

    // Shared by picture and rewrite_on, which must ask for the same GIF or their bytes could not
    // be compared. The -q keeps standard error empty on success.
    static inline const std::vector<std::string> LONG_GIF = {"-q", "--steps", "300", "電光"};
    // Two halves of different letters, so a file put back with its parts in the wrong order would
    // show.
    const std::string old_bytes = std::string(50'000, 'o') + std::string(50'000, 'O');
};

TEST_F(SmallDisk, ARewriteInPlaceNeedsRoomForThePictureOnceAndAFullDiskLeavesTheOldFileWhole)
{
    if (!ravik_test::private_mounts_allowed()) {
        GTEST_SKIP() << "no mount namespace here, so no tmpfs of the test's own";
    }
    const std::string written = picture();
    // The sizes in bytes: 1600k is 1,638,400, which holds the old 100,000 and the new 960,181
    // together (1,060,181) but not a second copy of the picture (2,020,362). 600k is 614,400, too
    // little for the picture even once. The member holds is a reference, so the strings it names
    // must outlive the cases.
    struct Case {
        const char* size;
        int status;
        std::string says;
        const std::string& holds;
    } cases[] = {
        // The picture fits beside the old bytes, not twice.
        {"1600k", 0, "", written},
        {"600k", 1, "ravik-capture: cannot write disk/sign.gif: No space left on device\n", old_bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Outcome o = rewrite_on(c.size);
        EXPECT_EQ(o.status, c.status) << o.errors;
        EXPECT_EQ(o.errors, c.says);
        // On the full disk the old bytes must be there to the last one: the lack of room has to be
        // found before the file is touched, or what was overwritten has to be put back.
        expect_both_names_hold(c.holds);
    }
}

TEST_F(SmallDisk, AFileSystemThatCannotReserveHasItsFreeSpaceLookedAtFirst)
{
    if (!ravik_test::private_mounts_allowed() || !tampering_allowed()) {
        GTEST_SKIP() << "needs a mount namespace and strace, to take fallocate away from a tmpfs";
    }
    const std::string written = picture();
    // Makes each fallocate call fail as on a file system without support for it. The program then
    // cannot learn from a reservation whether the picture fits.
    const std::vector<std::string> no_fallocate = tampering("fallocate:error=EOPNOTSUPP");
    struct Case {
        const char* size;
        int status;
        const std::string& holds;
    } cases[] = {
        {"1600k", 0, written},
        {"600k", 1, old_bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // strace comes in as the wrapper and so runs inside the namespace, after the tmpfs is
        // mounted; the shell's own cp and mount are not tampered with.
        const Outcome o = rewrite_on(c.size, no_fallocate);
        // The outcome must be the same as with a working fallocate. The message itself is not
        // compared here, only shown if the status is wrong.
        EXPECT_EQ(o.status, c.status) << o.errors;
        expect_both_names_hold(c.holds);
    }
}

}  // namespace
