#include "dosbox_session.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace dosbox {

namespace fs = std::filesystem;

namespace {

// Seconds that timeout waits after its TERM before it sends KILL.
constexpr int KILL_GRACE_S = 5;

bool on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

fs::path make_temp_folder()
{
    std::string pattern = (fs::temp_directory_path() / "ravik-dosbox-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    return pattern;
}

std::string upper(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

std::string read_file(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Everything DOSBox would emulate beyond a VGA PC with DOS is off, so that
// runs start fast and need no sound device.
std::string configuration(const fs::path& drive, const std::vector<std::string>& commands)
{
    std::string conf = R"([sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cputype=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
mididevice=none
[serial]
serial1=disabled
serial2=disabled
serial3=disabled
serial4=disabled
[ipx]
ipx=false
[dos]
xms=true
ems=false
umb=true
[autoexec]
)";
    conf += "mount c \"" + drive.string() + "\"\nc:\n";
    for (const std::string& command : commands) {
        conf += command + "\n";
    }
    conf += "exit\n";
    return conf;
}

}  // namespace

std::string unavailable_reason()
{
    if (!on_path("dosbox")) {
        return "DOSBox is not installed (scripts/setup installs it)";
    }
    if (!on_path("timeout")) {
        return "timeout is not installed";
    }
    return {};
}

Drive::Drive() : root_(make_temp_folder()), path_(root_ / "c")
{
    fs::create_directory(path_);
}

Drive::~Drive()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path Drive::host_path(const std::string& dos_name) const
{
    const std::string wanted = upper(dos_name);
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
        if (upper(entry.path().filename().string()) == wanted) {
            return entry.path();
        }
    }
    return path_ / wanted;
}

void Drive::put(const fs::path& file, const std::string& dos_name)
{
    fs::copy_file(file, host_path(dos_name), fs::copy_options::overwrite_existing);
}

void Drive::write(const std::string& dos_name, std::string_view bytes)
{
    write_file(host_path(dos_name), bytes);
}

std::string Drive::read(const std::string& dos_name) const
{
    fs::path file = host_path(dos_name);
    if (!fs::exists(file)) {
        throw std::runtime_error(dos_name + " is not on drive C:");
    }
    return read_file(file);
}

bool Drive::exists(const std::string& dos_name) const
{
    return fs::exists(host_path(dos_name));
}

int run(const Drive& drive, const std::vector<std::string>& commands, std::chrono::seconds timeout)
{
    // DOSBox's own files (a conf it may write, its log) live beside the
    // drive, not on it, with HOME pointing there.
    const fs::path home = make_temp_folder();
    const fs::path conf = home / "dosbox.conf";
    const fs::path log = home / "dosbox.log";
    write_file(conf, configuration(drive.path(), commands));

    const std::string seconds = std::to_string(timeout.count());
    const std::string grace = std::to_string(KILL_GRACE_S);
    pid_t pid = fork();
    if (pid == 0) {
        int null_in = open("/dev/null", O_RDONLY);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null_in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        setenv("HOME", home.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        execlp("timeout", "timeout", "-k", grace.c_str(), seconds.c_str(), "dosbox", "-conf", conf.c_str(),
               "-exit", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        status = -1;
    }
    int result = status == -1          ? -1
                 : WIFEXITED(status)   ? WEXITSTATUS(status)
                                       : 128 + WTERMSIG(status);
    if (result != 0) {
        std::fprintf(stderr, "DOSBox ended with status %d; its log:\n%s\n", result, read_file(log).c_str());
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return result;
}

}  // namespace dosbox
