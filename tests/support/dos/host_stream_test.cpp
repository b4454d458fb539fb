// The boot disk's port E9h stream read back: from the kernel's first record,
// across batch marks, to the power-off, with a literal FFh doubled.
#include "tests/support/dos/host_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Frames one kernel record: FFh, a letter, the name, and a NUL that ends the name. Whatever a
// letter carries after that is appended by the caller.
std::string record(char letter, const std::string& name) { return "\xFF"s + letter + name + '\0'; }

// The count takes two bytes, low byte first, so one record holds at most FFFFh bytes; "a\xFF\xFF"
// gives 03 00 and then its three bytes.
std::string written(const std::string& name, const std::string& bytes)
{
    return record('W', name) + static_cast<char>(bytes.size() & 0xFF) + static_cast<char>(bytes.size() >> 8) + bytes;
}

TEST(HostStream, ReadsFilesExitCodesAndConsoleBetweenTheBannerAndThePowerOff)
{
    const std::string mark = "ravik test batch\r\n";
    // An X record is followed by two raw bytes, how the program ended and then its exit code: 00
    // 07 for ARGS.COM, 03 00 for KEYAFTER.COM.
    const std::string stream = "Bochs banner, no records\n" + record('B', "1.0.0") + "RAVIK.SYS 1.0.0\r\n" +
                               record('F', "OUT.TXT") + record('S', "ARGS.COM") + written("OUT.TXT", "a\xFF\xFF") +
                               written("OUT.TXT", "b") + record('X', "ARGS.COM") + '\0' + '\x07' + "\xFF\xFFx" + mark +
                               record('F', "OUT.TXT") + record('X', "KEYAFTER.COM") + '\x03' + '\0' +
                               record('S', "POWEROFF.COM") + "(0) debugger line\n";
    const boot_disk::HostStream decoded = boot_disk::decode(stream);

    EXPECT_TRUE(decoded.kernel_started);
    EXPECT_TRUE(decoded.powered_off);
    // The mark divides the stream in two and shows up in neither stretch's console.
    ASSERT_EQ(decoded.stretches.size(), 2u);
    const boot_disk::Stretch& first = decoded.stretches[0];
    EXPECT_EQ(first.console, "RAVIK.SYS 1.0.0\r\n\xFFx");
    ASSERT_EQ(first.files.size(), 1u);
    EXPECT_EQ(first.files[0].name, "OUT.TXT");
    // A record's bytes are as written: FFh is doubled only in console text.
    EXPECT_EQ(first.files[0].bytes, "a\xFF\xFF"
                                    "b");
    ASSERT_EQ(first.ended.size(), 1u);
    EXPECT_EQ(first.ended[0].name, "ARGS.COM");
    EXPECT_EQ(first.ended[0].code, 7);

    const boot_disk::Stretch& second = decoded.stretches[1];
    EXPECT_EQ(second.console, "");
    ASSERT_EQ(second.files.size(), 1u);
    // An F record with no W after it gives an empty file, and the bytes from before the mark do
    // not carry over.
    EXPECT_EQ(second.files[0].bytes, "");
    ASSERT_EQ(second.ended.size(), 1u);
    EXPECT_EQ(second.ended[0].how, 3);
}

TEST(HostStream, ACutStreamGivesWhatCameAndNoPowerOff)
{
    // The whole is 31 bytes, 8 for B and 23 for W, so the cut at 27 leaves a complete B record and
    // six of the ten data bytes. Even uncut there is no POWEROFF.COM record, hence no power-off.
    const std::string whole = record('B', "1.0.0") + written("DUMP.BIN", "0123456789");
    for (std::size_t cut : {std::size_t{0}, whole.size() - 4, whole.size()}) {
        SCOPED_TRACE(cut);
        const boot_disk::HostStream decoded = boot_disk::decode(whole.substr(0, cut));
        EXPECT_EQ(decoded.kernel_started, cut > 0);
        EXPECT_FALSE(decoded.powered_off);
    }
    EXPECT_FALSE(boot_disk::decode("no kernel here").kernel_started);
}

}  // namespace
