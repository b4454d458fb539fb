/*
 * Walks the chain of links by hand, one lstat and readlink at a time, then splits the result at
 * its last slash so that the caller can open the folder and use the name relative to it.
 */
#include "output/output_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "output/output_error.h"

namespace output {

namespace {

// As many links as the kernel follows in one path before it says ELOOP.
constexpr int MOST_LINKS = 40;

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // The slash stays, so a link's target can be appended directly and "/a" gives "/", not an
    // empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

OutputPath follow_links(const std::string& path, const std::string& shown)
{
    std::string at = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                break;
            }
            throw OutputError(shown, errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            break;
        }
        // Tested only on finding another link: 40 pass, the 41st fails.
        if (links == MOST_LINKS) {
            throw OutputError(shown, ELOOP);
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(at.c_str(), target, sizeof target);
        // readlink cuts a long target silently, so a full buffer counts as too long.
        if (length < 0 || length == static_cast<ssize_t>(sizeof target)) {
            throw OutputError(shown, length < 0 ? errno : ENAMETOOLONG);
        }
        const std::string to(target, static_cast<std::size_t>(length));
        // A relative target starts from the link's own folder: "a/b" naming "../c" becomes
        // "a/../c".
        at = to.starts_with('/') ? to : folder_of(at) + to;
    }
    const std::string folder = folder_of(at);
    const std::string name = at.substr(folder.size());
    // "out/" leaves no name after its slash.
    if (name.empty()) {
        throw OutputError(shown, EISDIR);
    }
    return OutputPath{folder.empty() ? std::string(".") : folder, name};
}

}  // namespace output
