/*
 * Runs DOSBox without a screen on a temporary folder that serves as drive C:. A Drive is filled
 * first, run() then writes a configuration whose autoexec section mounts it and holds the
 * commands, and afterwards the Drive is read for what the programs left. Each access by DOS name
 * goes through host_path().
 */
#include "tests/support/dos/dosbox_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace dosbox {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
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
    // These lines land in the autoexec section only because it is the last one in the text above.
    // The quotes keep a path with spaces in one piece.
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
    if (!ravik_test::installed("dosbox")) {
        return "DOSBox is not installed (scripts/setup test installs it)";
    }
    return {};
}

// root_ is declared before path_, so the temporary folder exists by the time path_ is built from
// it.
Drive::Drive() : path_(root_ / "c") { fs::create_directory(path_); }

// Host file names may differ by case where DOS names do not, so an existing file is looked for
// first, and a new one gets capitals. Writing "run.bat" over "RUN.BAT" thus replaces it instead of
// adding a second file.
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
    // Without overwrite_existing, copy_file reports an error when the name is already taken.
    fs::copy_file(file, host_path(dos_name), fs::copy_options::overwrite_existing);
}

void Drive::write(const std::string& dos_name, std::string_view bytes)
{
    ravik_test::write_file(host_path(dos_name), bytes);
}

std::string Drive::read(const std::string& dos_name) const
{
    fs::path file = host_path(dos_name);
    if (!fs::exists(file)) {
        throw std::runtime_error(dos_name + " is not on drive C:");
    }
    return ravik_test::read_file(file);
}

bool Drive::exists(const std::string& dos_name) const { return fs::exists(host_path(dos_name)); }

int run(const Drive& drive, const std::vector<std::string>& commands, std::chrono::seconds timeout)
{
    // DOSBox's own files (a conf it may write) live beside the drive, not on
    // it, with HOME pointing there.
    const ravik_test::TempFolder home("dosbox-home");
    const fs::path conf = home / "dosbox.conf";
    ravik_test::write_file(conf, configuration(drive.path(), commands));
    // With DISPLAY unset and SDL's dummy drivers, no window or sound device of the host is used.
    const ravik_test::Outcome o = ravik_test::run({
        .words = {"dosbox", "-conf", conf.string(), "-exit"},
        .set = {{"HOME", home.path().string()}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}},
        .unset = {"DISPLAY"},
        .time_limit = timeout,
    });
    // The status means something only if DOSBox exited by itself; -1 stands for the other case.
    const int result = o.exited ? o.status : -1;
    if (result != 0) {
        // The caller gets only a number, so the log is printed here, before it is lost.
        std::fprintf(stderr, "DOSBox ended with status %d; its log:\n%s%s\n", result, o.output.c_str(),
                     o.errors.c_str());
    }
    return result;
}

}  // namespace dosbox
