// The built program with a damaged font file in the place of an installed
// one (bind-mounted over it in a mount namespace of its own, which needs no
// privilege where user namespaces are allowed): it ends with status 1 and
// says which file is damaged and which package to reinstall, once the
// screen is back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pc/dosv/dosv_font.h"

namespace {

namespace fs = std::filesystem;

std::string output_of(const std::string& command, int& status)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    status = ::pclose(pipe);
    return out;
}

TEST(DamagedFont, EndsTheProgramWithItsPathAndPackage)
{
    const char* binary = std::getenv("RAVIK_BINARY");
    if (binary == nullptr || ::access(binary, X_OK) != 0) {
        GTEST_SKIP() << "the program is not built";
    }
    if (std::system("unshare -rm true 2>/dev/null") != 0) {
        GTEST_SKIP() << "no mount namespace for an unprivileged user here";
    }
    const fs::path empty = fs::temp_directory_path() / ("ravik-empty-font-" + std::to_string(::getpid()));
    std::ofstream{empty};
    const std::string installed = pc::find_font_files().jis_x0208;

    int status = 0;
    const std::string said = output_of("printf x | env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 unshare -rm sh -c "
                                       "'mount --bind \"$0\" \"$1\" && exec \"$2\" テスト /w0' '" +
                                           empty.string() + "' '" + installed + "' '" + binary +
                                           "' 2>&1 >/dev/null",
                                       status);
    fs::remove(empty);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(said, "ravik: " + installed + ": not a font FreeType can read; reinstall the Debian package "
                    "xfonts-shinonome\n");
}

}  // namespace
