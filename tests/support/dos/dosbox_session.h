// DOSBox as a test bench: a temporary folder mounted as drive C:, and a
// headless run of a list of DOS commands on it.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace dosbox {

// Empty when DOSBox can run here; otherwise the reason, for GTEST_SKIP().
std::string unavailable_reason();

// A fresh temporary folder that DOSBox mounts as drive C:, removed at
// destruction.  DOS names are 8.3 names; they are matched without regard to
// case, as DOS matches them.
class Drive {
public:
    Drive();
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    // Copies a host file in.
    void put(const std::filesystem::path& file, const std::string& dos_name);
    void write(const std::string& dos_name, std::string_view bytes);
    // Throws std::runtime_error if there is no such file.
    std::string read(const std::string& dos_name) const;
    bool exists(const std::string& dos_name) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path host_path(const std::string& dos_name) const;

    ravik_test::TempFolder root_{"dosbox"};
    std::filesystem::path path_;
};

// Runs DOSBox headless (SDL dummy drivers) with C: = drive and the given
// autoexec lines after the mount; ends with `exit`.  A batch file among
// them must be started with CALL, or DOSBox's shell never comes back to the
// `exit`.  Returns DOSBox's exit status, -1 when it was killed at the time
// limit, which fails the test.
int run(const Drive& drive, const std::vector<std::string>& commands,
        std::chrono::seconds timeout = std::chrono::seconds(60));

}  // namespace dosbox
