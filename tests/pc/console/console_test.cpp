// DOS standard output: bytes as they are to a file, the locale's charset to
// a terminal, with a character split across two writes kept whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "pc/console/console.h"

namespace {

std::string drain(int fd)
{
    std::string out;
    char buffer[256];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 100) > 0) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// In the C locale, whose charset is plain ASCII, a terminal gets UTF-8 too.
TEST(Console, TranscodesForATerminalAndKeepsSplitCharactersWhole)
{
    for (const char* locale : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        int controller = -1, terminal = -1;
        ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
        termios raw{};
        tcgetattr(terminal, &raw);
        cfmakeraw(&raw);  // the terminal's own CR/LF handling out of the way
        tcsetattr(terminal, TCSANOW, &raw);
        {
            pc::Console console(terminal);
            console.write("\x8E\x67\x97");  // 使 and the first half of 用
            console.flush();
            console.write("\x70\r\n");
            console.finish();
        }
        EXPECT_EQ(drain(controller), "使用\r\n");
        close(terminal);
        close(controller);
    }
    std::setlocale(LC_ALL, "C");
}

TEST(Console, WritesTheBytesAsTheyAreToAFile)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        pc::Console console(fds[1]);
        console.write("\x8E\x67\x97\x70\r\n");
    }
    close(fds[1]);
    EXPECT_EQ(drain(fds[0]), "\x8E\x67\x97\x70\r\n");
    close(fds[0]);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
