// ravik-bootdisk as its users run it: an image for a text typed in the
// locale's charset, its start file in Shift-JIS, the build's own programs
// on it, and clear refusals that leave the output file alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/built_programs.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace {

using ravik_test::Outcome;

// A 1.44 MB floppy has 2880 sectors of 512 bytes, and 2880 x 512 = 1,474,560. The image must have
// that size however little is on it.
constexpr std::size_t FLOPPY_BYTES = 1'474'560;
// The same five characters in both charsets: three bytes each in UTF-8, 15 in all, and two bytes
// each in Shift-JIS, 10 in all. The tests type the first and look for the second in AUTOEXEC.BAT.
constexpr char DENKOU_KEIJIBAN_UTF8[] = "\xE9\x9B\xBB\xE5\x85\x89\xE6\x8E\xB2\xE7\xA4\xBA\xE6\x9D\xBF";
constexpr char DENKOU_KEIJIBAN_CP932[] = "\x93\x64\x8C\xF5\x8C\x66\x8E\xA6\x94\xC2";

// Runs the program with the locale fixed to UTF-8, so that the bytes of the text are read as UTF-8
// whatever the locale of the person running the tests. LC_ALL overrides the other locale
// variables.
Outcome bootdisk(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {RAVIK_BOOTDISK_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return ravik_test::run({.words = words, .set = {{"LC_ALL", "C.UTF-8"}}});
}

// A file of the image, as mtools reads it.
std::string file_on(const std::string& image, const std::string& name)
{
    // MTOOLSRC keeps the user's own mtools configuration out of it. Without its -t option mtype
    // converts nothing, so the CR LF line ends and the Shift-JIS bytes arrive as they are on the
    // disk.
    const Outcome o =
        ravik_test::run({.words = {"mtype", "-i", image, "::" + name}, .set = {{"MTOOLSRC", "/dev/null"}}});
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has one to
    // return. After a failure the caller still compares whatever was printed.
    EXPECT_EQ(o.status, 0) << o.errors;
    return o.output;
}

TEST(Bootdisk, WritesTheSignWithItsTextInShiftJisAndTheBuildsPrograms)
{
    if (!ravik_test::installed("mtype")) {
        GTEST_SKIP() << "mtools is not installed";
    }
    ravik_test::TempFolder folder("bootdisk");
    const std::string image = folder / "sign.img";
    // The text goes in as UTF-8 and "/w10000" as a separate argument; both end up on one line of
    // AUTOEXEC.BAT.
    const Outcome o = bootdisk({"-o", image, DENKOU_KEIJIBAN_UTF8, "/w10000"});
    ASSERT_EQ(o.status, 0) << o.errors;
    // Success is silent on both streams; joining them checks the two at once.
    EXPECT_EQ(o.output + o.errors, "");
    EXPECT_EQ(ravik_test::read_file(image).size(), FLOPPY_BYTES);
    EXPECT_EQ(file_on(image, "AUTOEXEC.BAT"),
              std::string("@ECHO OFF\r\nDOSVFONT\r\nRAVIK ") + DENKOU_KEIJIBAN_CP932 + " /w10000\r\n");
    // The programs on the disk must equal the ones this build made, byte for byte, so an image
    // with an outdated copy fails.
    for (const char* program : {"RAVIK.COM", "DOSVFONT.COM"}) {
        EXPECT_EQ(file_on(image, program), ravik_test::read_file(ravik_test::dos_programs() / program)) << program;
    }
    EXPECT_TRUE(file_on(image, "RAVIK.SYS").size() > 0);
}

TEST(Bootdisk, GivesTheSameImageForTheSameTextOnStandardOutput)
{
    // The image is made twice, once into a file and once through standard output, which "-" stands
    // for. Nothing but the image may be printed there, or the bytes would differ. The comparison
    // is inside EXPECT_TRUE, so a mismatch does not print two images of over a million bytes.
    ravik_test::TempFolder folder("bootdisk");
    const std::string image = folder / "sign.img";
    ASSERT_EQ(bootdisk({"-o", image, "HELLO"}).status, 0);
    const Outcome piped = bootdisk({"--output=-", "HELLO"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_TRUE(piped.output == ravik_test::read_file(image));
}

TEST(Bootdisk, RefusesACommandLineItCannotUseAndLeavesTheOutputAlone)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // In the first case the tail is a space, 120 bytes of text, a space and the 7 bytes of
    // "/w20000": 1 + 120 + 1 + 7 = 129, three over the 126 that fit.
    const Case cases[] = {
        {{std::string(120, 'x'), "/w20000"},
         "the text and its option take 129 bytes in Shift-JIS on the DOS command line, which holds 126"},
        {{"say \"hi\""}, "a double quote cannot be passed to the sign on a DOS command line"},
        {{}, "no text for the sign to show"},
        {{"--frames=2", "X"}, "unknown option '--frames=2'"},
    };
    ravik_test::TempFolder folder("bootdisk");
    const std::string image = folder / "sign.img";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Written afresh for each case, so that damage done by one case cannot show up in the
        // next.
        ravik_test::write_file(image, "before");
        // A usable output file is named in every case, so the refusal can only come from the
        // arguments that follow it.
        std::vector<std::string> arguments = {"-o", image};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome o = bootdisk(arguments);
        // Status 2 means the command line was refused; an image that cannot be written gives 1, as
        // a later test checks.
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.errors, "ravik-bootdisk: " + c.message + "\nTry 'ravik-bootdisk --help' for more information.\n");
        EXPECT_EQ(ravik_test::read_file(image), "before");
    }
    const Outcome no_output = bootdisk({"HELLO"});
    EXPECT_EQ(no_output.status, 2);
    EXPECT_TRUE(no_output.errors.starts_with("ravik-bootdisk: no output file: give -o FILE\n")) << no_output.errors;
}

TEST(Bootdisk, SaysWhyItCannotWriteTheImage)
{
    ravik_test::TempFolder folder("bootdisk");
    // The folder is not created first, so opening the output fails with ENOENT, and the message
    // has to carry the full path and the system's own reason.
    const Outcome o = bootdisk({"-o", folder / "no-such-folder" / "sign.img", "HELLO"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.errors, "ravik-bootdisk: cannot write " + (folder / "no-such-folder" / "sign.img").string() +
                            ": No such file or directory\n");
}

TEST(Bootdisk, HelpAndVersionGoToStandardOutput)
{
    const Outcome help = bootdisk({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: ravik-bootdisk -o FILE TEXT [/wN]\n")) << help.output;
    const Outcome version = bootdisk({"-V"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "ravik-bootdisk (ravik) 1.0.0\n");
    // Neither call may write to standard error; the joined string is empty only if both are.
    EXPECT_EQ(help.errors + version.errors, "");
}

}  // namespace
