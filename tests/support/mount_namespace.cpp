#include "tests/support/mount_namespace.h"

#include "tests/support/child_process.h"

namespace ravik_test {

bool private_mounts_allowed()
{
    const Outcome o =
        run({.words = {"unshare", "--map-root-user", "--mount", "true"}, .time_limit = std::chrono::seconds(10)});
    return o.exited && o.status == 0;
}

std::vector<std::string> with_file_over(const std::filesystem::path& file, const std::filesystem::path& stand_in)
{
    // The shell's $0 and $1 are the two paths, the command follows.
    return {"unshare",
            "--map-root-user",
            "--mount",
            "sh",
            "-c",
            "mount --bind \"$0\" \"$1\" && shift && exec \"$@\"",
            stand_in.string(),
            file.string()};
}

std::vector<std::string> in_mount_namespace(const std::string& script, const std::filesystem::path& folder)
{
    return {"unshare", "--map-root-user", "--mount", "sh", "-c", "cd \"$0\" && " + script, folder.string()};
}

}  // namespace ravik_test
