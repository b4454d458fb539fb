// RAVIK.COM on each DOS PC ends on a key only after the glyph being fed in,
// one glyph later for an extended key, and leaves the screen in text mode
// with exit code 0.  The BIOS waits, one per column step, count the steps:
// KEYAFTER puts the key into the BIOS keyboard buffer at a given wait and
// counts them all.
#include <gtest/gtest.h>

#include "tests/support/dos/dos_pc.h"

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

class DosKeys : public ::testing::TestWithParam<dos_pc::Kind> {};

TEST_P(DosKeys, EndTheSignAfterTheGlyphInTextMode)
{
    DOS_PC_OR_SKIP(pc);
    dos_pc::Batch lines;
    for (std::size_t i = 0; i < std::size(CASES); ++i) {
        const KeyCase& c = CASES[i];
        lines.push_back("KEYAFTER " + std::to_string(c.key_at_wait) + " " + c.key);
        lines.push_back(std::string("RAVIK ") + c.text + " /w0");
        lines.push_back("KEYAFTER > WAITS" + std::to_string(i) + ".TXT");
        lines.push_back("VIDMODE > MODE" + std::to_string(i) + ".TXT");
    }
    const dos_pc::Run run = pc->run({.programs = {"RAVIK.COM", "KEYAFTER.COM", "VIDMODE.COM"}}, lines);
    ASSERT_TRUE(run.completed) << run.log;

    const dos_pc::Files& files = run.batches[0];
    for (std::size_t i = 0; i < std::size(CASES); ++i) {
        const KeyCase& c = CASES[i];
        SCOPED_TRACE(std::string(c.text) + ", key " + c.key + " at wait " + std::to_string(c.key_at_wait));
        EXPECT_EQ(files.read("WAITS" + std::to_string(i) + ".TXT"), std::to_string(c.waits) + "\r\n");
        EXPECT_EQ(files.read("MODE" + std::to_string(i) + ".TXT"), "03\r\n");
    }
    // Where the PC tells exit codes: every run of the sign ended with 0.
    if (files.ended) {
        std::size_t signs = 0;
        for (const dos_pc::ProgramEnd& end : *files.ended) {
            if (end.name == "RAVIK.COM") {
                ++signs;
                EXPECT_EQ(end.code, 0);
            }
        }
        EXPECT_EQ(signs, std::size(CASES));
    }
}

INSTANTIATE_TEST_SUITE_P(Pcs, DosKeys, ::testing::ValuesIn(dos_pc::every_kind()), dos_pc::name_of);

}  // namespace
