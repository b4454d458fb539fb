// A test's temporary folder: its own, and gone with all it holds.
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsATestsOwnAndGoesWithAllItHolds)
{
    fs::path first;
    fs::path second;
    {
        const ravik_test::TempFolder one("folder");
        const ravik_test::TempFolder two("folder");
        first = one.path();
        second = two.path();
        EXPECT_NE(first, second);
        EXPECT_TRUE(first.filename().string().starts_with("ravik-folder-")) << first;
        EXPECT_TRUE(fs::is_empty(first));
        fs::create_directory(one / "inside");
        ravik_test::write_file(one / "inside" / "file", "bytes");
        EXPECT_EQ(ravik_test::read_file(one / "inside" / "file"), "bytes");
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    EXPECT_THROW(ravik_test::read_file(first / "inside" / "file"), std::runtime_error);
}

}  // namespace
