// A mount namespace of a child's own, which needs no privilege where the
// system lets an unprivileged user have one: there a file can stand in for
// an installed one, for that child alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ravik_test {

// The system allows it here.
bool private_mounts_allowed();

// Words to put before a command's own: it then runs with stand_in
// bind-mounted over file.
std::vector<std::string> with_file_over(const std::filesystem::path& file, const std::filesystem::path& stand_in);

// Words to put before a command's own: sh runs script in folder, in a mount
// namespace of its own where what it mounts is seen by it and the command
// alone and goes with them; "$@" in script is the command.
std::vector<std::string> in_mount_namespace(const std::string& script, const std::filesystem::path& folder);

}  // namespace ravik_test
