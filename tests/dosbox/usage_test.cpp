// RAVIK.COM under DOSBox says the same bytes as the Linux program when run
// with no text, both with standard output redirected to a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "dos_programs.h"

namespace {

// `ravik > file`, with no terminal and no display.
int run_linux_program(const std::filesystem::path& output)
{
    const char* binary = std::getenv("RAVIK_BINARY");
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DosUsage, IsByteForByteTheLinuxProgramsUsage)
{
    SKIP_WITHOUT_DOSBOX();
    dosbox::Drive drive;
    dosbox::put_programs(drive, {"RAVIK.COM"});
    ASSERT_EQ(dosbox::run(drive, {"RAVIK > USAGE.TXT"}), 0);

    ASSERT_EQ(run_linux_program(drive.path() / "LINUX.TXT"), 0);
    const std::string linux_usage = drive.read("LINUX.TXT");
    ASSERT_TRUE(linux_usage.starts_with("Ravikon for DOS/V")) << linux_usage;
    EXPECT_EQ(drive.read("USAGE.TXT"), linux_usage);
}

}  // namespace
