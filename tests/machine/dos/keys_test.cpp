// RAVIK.COM in DOSBox ends on a key only after the glyph being fed in, one
// glyph later for an extended key, and leaves the screen in text mode.  The
// BIOS waits, one per column step, count the steps: KEYAFTER puts the key
// into the BIOS keyboard buffer at a given wait and counts them all.
#include <gtest/gtest.h>

#include "tests/support/dos/dos_programs.h"

namespace {

struct KeyCase {
    const char* text;
    int key_at_wait;
    const char* key;  // BIOS key word: scan code, then ASCII
    int waits;
};

constexpr const char* ENTER = "1C0D";
constexpr const char* UP = "4800";  // extended: ASCII 0

// Five two-byte glyphs, 16 steps each: a key never waits past the text.
constexpr const char* FIVE_GLYPHS = "ABCDEFGHIJ";

const KeyCase CASES[] = {
    {FIVE_GLYPHS, 16, ENTER, 16},  // at the first glyph's last step
    {FIVE_GLYPHS, 17, ENTER, 32},  // at the second glyph's first step
    {FIVE_GLYPHS, 20, ENTER, 32}, {FIVE_GLYPHS, 20, UP, 48}, {"ABCD", 40, ENTER, 48},  // the text has started again
    {"\"\"", 3, ENTER, 3},  // no glyph: each idle wait looks at the keyboard
};

TEST(DosKeys, EndTheSignAfterTheGlyphInTextMode)
{
    SKIP_WITHOUT_DOSBOX();
    dosbox::Drive drive;
    dosbox::put_programs(drive, {"RAVIK.COM", "KEYAFTER.COM", "VIDMODE.COM"});

    std::vector<std::string> commands;
    for (std::size_t i = 0; i < std::size(CASES); ++i) {
        const KeyCase& c = CASES[i];
        commands.push_back("KEYAFTER " + std::to_string(c.key_at_wait) + " " + c.key);
        commands.push_back(std::string("RAVIK ") + c.text + " /w0");
        commands.push_back("KEYAFTER > WAITS" + std::to_string(i) + ".TXT");
        commands.push_back("VIDMODE > MODE" + std::to_string(i) + ".TXT");
    }
    ASSERT_EQ(dosbox::run(drive, commands), 0);

    for (std::size_t i = 0; i < std::size(CASES); ++i) {
        const KeyCase& c = CASES[i];
        SCOPED_TRACE(std::string(c.text) + ", key " + c.key + " at wait " + std::to_string(c.key_at_wait));
        EXPECT_EQ(drive.read("WAITS" + std::to_string(i) + ".TXT"), std::to_string(c.waits) + "\r\n");
        EXPECT_EQ(drive.read("MODE" + std::to_string(i) + ".TXT"), "03\r\n");
    }
}

}  // namespace
