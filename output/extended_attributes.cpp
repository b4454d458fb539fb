#include "output/extended_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace output {

namespace {

constexpr char ACCESS_ACL[] = "system.posix_acl_access";
constexpr std::string_view USER_PREFIX = "user.";

// The names of the file's attributes, each ended by a NUL; none where its
// file system has no attributes.  An attribute may grow between asking its
// size and reading it: ERANGE then, and a new try.
bool names_of(int fd, std::vector<char>& names)
{
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            names.clear();
            return errno == ENOTSUP;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

bool value_of(int fd, const char* name, std::vector<char>& value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

}  // namespace

bool copy_extended_attributes(int from, int to)
{
    std::vector<char> names;
    if (!names_of(from, names)) {
        return false;
    }
    bool acl = false;
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        const bool is_acl = std::string_view(name) == ACCESS_ACL;
        if (!is_acl && !std::string_view(name).starts_with(USER_PREFIX)) {
            continue;
        }
        acl |= is_acl;
        if (!value_of(from, name, value) || ::fsetxattr(to, name, value.data(), value.size(), 0) != 0) {
            return false;
        }
    }
    return acl || ::fremovexattr(to, ACCESS_ACL) == 0 || errno == ENODATA || errno == ENOTSUP;
}

}  // namespace output
