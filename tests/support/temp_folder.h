// A folder of a test's own under the system's temporary folder, made with a
// name no other test, process or run can have, and removed with all it
// holds when this goes.
#pragma once

#include <filesystem>
#include <string>

namespace ravik_test {

class TempFolder {
public:
    // The folder's name starts with ravik-<kind>-.
    explicit TempFolder(const std::string& kind);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace ravik_test
