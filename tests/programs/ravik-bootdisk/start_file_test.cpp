// The sign's command line on the boot disk: the command tail that
// ravik-bootdisk writes into AUTOEXEC.BAT gives RAVIK.COM's start-up the
// very arguments it was given, or is refused when no DOS tail can.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos/command_tail.h"
#include "programs/ravik-bootdisk/start_file.h"

namespace {

using Words = std::vector<std::string>;

// What RAVIK.COM's start-up makes of a tail.
Words split(const std::string& tail)
{
    char text[COMMAND_TAIL_BYTES + 1] = {};
    tail.copy(text, tail.size());
    char* arguments[MAX_ARGUMENTS] = {};
    const uint8_t count = split_command_tail(text, static_cast<uint8_t>(tail.size()), arguments);
    return Words(arguments, arguments + count);
}

TEST(CommandTail, GivesTheSignItsArgumentsBack)
{
    const Words cases[] = {
        {"\x93\x64\x8C\xF5\x8C\x66\x8E\xA6\x94\xC2"},  // 電光掲示板
        {"HELLO", "/w10000"},
        {"two words", "/w0"},
        {""},
        {"tab\there"},
        {"a>b", "/W250"},
        // 表 (95h 5Ch) ends in a backslash byte, which is no escape here.
        {"\x95\x5C", "extra", "words"},
    };
    for (const Words& arguments : cases) {
        const std::string tail = bootdisk::command_tail(arguments);
        EXPECT_EQ(tail.front(), ' ') << "DOS passes the separator after the name";
        EXPECT_EQ(split(tail), arguments) << "tail [" << tail << "]";
    }
}

TEST(CommandTail, RefusesWhatNoDosCommandLineCarries)
{
    const Words cases[] = {
        {"say \"hi\""},
        {"two\r\nlines"},
        {"end\x1A of the file"},
        {std::string(126, 'x')},             // 127 bytes with its space
        {std::string(118, 'x'), "/w20000"},  // 119 and 8
    };
    for (const Words& arguments : cases) {
        EXPECT_THROW(bootdisk::command_tail(arguments), bootdisk::CommandLineError) << arguments[0];
    }
    EXPECT_EQ(bootdisk::command_tail({std::string(125, 'x')}).size(), 126u);
    EXPECT_EQ(bootdisk::command_tail({std::string(117, 'x'), "/w20000"}).size(), 126u);
}

TEST(StartFile, LoadsTheFontServiceThenRunsTheSign)
{
    EXPECT_EQ(bootdisk::start_file({"A B", "/w5"}), "@ECHO OFF\r\nDOSVFONT\r\nRAVIK \"A B\" /w5\r\n");
}

}  // namespace
