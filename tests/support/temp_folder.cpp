#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace ravik_test {

TempFolder::TempFolder(const std::string& kind)
{
    std::string pattern = (std::filesystem::temp_directory_path() / ("ravik-" + kind + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace ravik_test
