// Console input redirected from a pipe or a file: its bytes one a poll,
// none while a pipe waits for its writer, and at its end Ctrl+Z, as DOS
// marks the end of a file, once.
#include "pc/console/stdin_bytes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

namespace {

constexpr std::uint8_t CTRL_Z = 0x1A;

TEST(StdinBytes, TheBytesThenCtrlZAtTheEnd)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    pc::StdinBytes pipe(ends[0]);
    EXPECT_EQ(pipe.next(), std::nullopt);
    ASSERT_EQ(::write(ends[1], "ab", 2), 2);
    EXPECT_EQ(pipe.next(), 'a');
    EXPECT_EQ(pipe.next(), 'b');
    EXPECT_EQ(pipe.next(), std::nullopt);
    ::close(ends[1]);
    EXPECT_EQ(pipe.next(), CTRL_Z);
    EXPECT_EQ(pipe.next(), std::nullopt);
    ::close(ends[0]);

    const int empty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(empty, 0);
    pc::StdinBytes file(empty);
    EXPECT_EQ(file.next(), CTRL_Z);
    EXPECT_EQ(file.next(), std::nullopt);
    ::close(empty);
}

}  // namespace
