#include "pc/presenter/terminal/foreground_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/presenter/terminal/terminal_device.h"

namespace pc::terminal {

namespace {

// The fields of /proc/<pid>/stat that tell who is in front.
struct ProcessStat {
    pid_t parent = 0;
    pid_t group = 0;
    dev_t terminal = 0;  // 0: no controlling terminal
    pid_t foreground = -1;
};

// Read with read(2): the process may end meanwhile, and the read then
// fails (ESRCH), which a stream would throw for.
std::optional<ProcessStat> read_stat(const std::string& pid)
{
    const int fd = ::open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // The fields up to tpgid follow the command name, of 64 bytes at most:
    // they are all in the first read.
    std::array<char, 512> buffer{};
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    if (n <= 0) {
        return std::nullopt;
    }
    const std::string line(buffer.data(), static_cast<std::size_t>(n));
    // The command name, in parentheses, may hold spaces and parentheses
    // itself: the fields go on after the last one.
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(name_end + 1));
    char state = 0;
    pid_t session = 0;
    unsigned int terminal = 0;
    ProcessStat stat;
    if (!(fields >> state >> stat.parent >> stat.group >> session >> terminal >> stat.foreground)) {
        return std::nullopt;
    }
    stat.terminal = terminal == 0 ? 0 : from_kernel_device(terminal);
    return stat;
}

// Whether the terminal's foreground process group is one of the ancestors'
// groups, as far up as the nearest ancestor on the terminal, which tells
// it; nothing when no ancestor is on the terminal.
std::optional<bool> ancestor_in_front(dev_t terminal)
{
    std::vector<pid_t> groups{::getpgrp()};
    for (pid_t pid = ::getppid(); pid > 0;) {
        const std::optional<ProcessStat> stat = read_stat(std::to_string(pid));
        if (!stat) {
            return std::nullopt;
        }
        groups.push_back(stat->group);
        if (stat->terminal == terminal) {
            return std::find(groups.begin(), groups.end(), stat->foreground) != groups.end();
        }
        pid = stat->parent;
    }
    return std::nullopt;
}

// Some process has the terminal as its controlling terminal.
bool anyone_on(dev_t terminal)
{
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9') {
            const std::optional<ProcessStat> stat = read_stat(entry->d_name);
            if (stat && stat->terminal == terminal) {
                found = true;
                break;
            }
        }
    }
    ::closedir(proc);
    return found;
}

}  // namespace

ForegroundWatch::ForegroundWatch(dev_t terminal) : terminal_(terminal)
{
    const std::optional<bool> in_front = ancestor_in_front(terminal);
    ancestor_on_it_ = in_front.has_value();
    ours_at_start_ = in_front.value_or(!anyone_on(terminal));
}

bool ForegroundWatch::ours() const
{
    return ancestor_on_it_ ? ancestor_in_front(terminal_).value_or(false) : ours_at_start_;
}

}  // namespace pc::terminal
