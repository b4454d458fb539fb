// Finding the font files, and the one-line message when one is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "pc/dosv/dosv_font.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Checks the search for font files at three levels: over a made-up folder tree, over the folder
// lists built from the environment, and on the fonts of the machine itself. The tree tests fill
// the folders with one-byte files and compare the paths find_font_files returns, or the text of
// the FontMissing it throws. The environment tests change XDG_DATA_DIRS for the whole process, so
// their fixture puts the earlier value back after each test.
class FontFolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"early", "late", "unifont"}) {
            fs::create_directories(root_ / folder);
        }
    }

    std::string folder(const char* name) const { return (root_ / name).string(); }
    void put(const char* folder_name, const char* file_name) const
    {
        ravik_test::write_file(root_ / folder_name / file_name, "x");
    }
    FontFolders folders() const { return FontFolders{{folder("early"), folder("late")}, {folder("unifont")}}; }

    // The message of the FontMissing find_font_files throws, or nothing.
    std::optional<std::string> missing_message() const
    {
        // Only FontMissing becomes a message; any other exception leaves this method and fails the
        // test.
        try {
            find_font_files(folders());
        } catch (const FontMissing& missing) {
            return missing.what();
        }
        return std::nullopt;
    }

    const ravik_test::TempFolder root_{"fonts"};
};

TEST_F(FontFolderTree, FindsEachFileInTheFirstFolderThatHasIt)
{
    put("late", "shnmk16.pcf.gz");
    put("early", "f16.pcf.gz");
    // f16.pcf.gz now lies in both folders, and the copy in "early" must win because that folder is
    // listed first. The two files that are only in "late" show that the search goes on past a
    // folder without them.
    put("late", "f16.pcf.gz");
    put("unifont", "unifont_jp.hex");
    put("late", "shnm8x16r.pcf.gz");
    const FontFiles files = find_font_files(folders());
    EXPECT_EQ(files.jis_x0208, folder("late") + "/shnmk16.pcf.gz");
    EXPECT_EQ(files.unicode, folder("early") + "/f16.pcf.gz");
    EXPECT_EQ(files.unifont_jp, folder("unifont") + "/unifont_jp.hex");
    EXPECT_EQ(files.jis_x0201, folder("late") + "/shnm8x16r.pcf.gz");
}

TEST_F(FontFolderTree, NamesEveryMissingFileAndPackageInOneMessage)
{
    const std::string shinonome =
        "ravik: the 16-dot Japanese font shnmk16.pcf.gz is not installed (Debian package xfonts-shinonome)\n"
        "ravik: the 8-dot half-width Japanese font shnm8x16r.pcf.gz is not installed (Debian package "
        "xfonts-shinonome)\n";
    const std::string efont =
        "ravik: the 16-dot Unicode font f16.pcf.gz is not installed (Debian package xfonts-efont-unicode)\n";
    const std::string unifont = "ravik: the Unicode font unifont_jp.hex is not installed (Debian package unifont)\n";
    // Two files come from xfonts-shinonome, yet the install line names that package once. The last
    // line has no newline.
    EXPECT_EQ(missing_message(), shinonome + efont + unifont +
                                     "ravik: install them with: apt-get install xfonts-shinonome "
                                     "xfonts-efont-unicode unifont");
    put("early", "shnmk16.pcf.gz");
    put("late", "shnm8x16r.pcf.gz");
    // A folder of that name is no font, and Unifont is looked for in its
    // own folders only.
    fs::create_directory(root_ / "late" / "f16.pcf.gz");
    // This puts the right name in a bitmap font folder, so Unifont must still be reported.
    put("early", "unifont_jp.hex");
    EXPECT_EQ(missing_message(),
              efont + unifont + "ravik: install them with: apt-get install xfonts-efont-unicode unifont");
    put("early", "f16.pcf.gz");
    put("unifont", "unifont_jp.hex");
    EXPECT_EQ(missing_message(), std::nullopt);
}

class XdgDataDirs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv("XDG_DATA_DIRS")) {
            saved_ = value;
        }
    }
    void TearDown() override
    {
        if (saved_) {
            setenv("XDG_DATA_DIRS", saved_->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_DIRS");
        }
    }
    // Empty when the variable was not set, so that TearDown can tell that from a variable set to
    // an empty string.
    std::optional<std::string> saved_;
};

TEST_F(XdgDataDirs, AddFoldersAfterTheDebianOnes)
{
    // Of the five entries only /opt/a and /opt/b add folders: "relative" is no absolute path, the
    // third is empty, and /usr/share would repeat a folder already listed.
    setenv("XDG_DATA_DIRS", "/opt/a:relative::/usr/share:/opt/b", 1);
    const FontFolders with_list = font_folders();
    EXPECT_EQ(with_list.bitmap_fonts,
              (std::vector<std::string>{"/usr/share/fonts/X11/misc", "/usr/local/share/fonts/X11/misc",
                                        "/opt/a/fonts/X11/misc", "/opt/b/fonts/X11/misc"}));
    EXPECT_EQ(with_list.unifont, (std::vector<std::string>{"/usr/share/unifont", "/opt/a/unifont", "/opt/b/unifont"}));

    // With the variable unset /usr/local/share/unifont appears, which the list above left out, and
    // it comes after /usr/share.
    unsetenv("XDG_DATA_DIRS");
    const FontFolders by_default = font_folders();
    EXPECT_EQ(by_default.unifont, (std::vector<std::string>{"/usr/share/unifont", "/usr/local/share/unifont"}));
}

// Needs the font packages on the machine: there is no skip, so a missing font fails the test.
TEST(InstalledFonts, AreFound)
{
    const FontFiles files = find_font_files();
    for (const std::string& path : {files.jis_x0208, files.unicode, files.unifont_jp, files.jis_x0201}) {
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }
}

}  // namespace
}  // namespace pc
