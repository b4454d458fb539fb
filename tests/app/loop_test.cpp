// The display loop on the virtual clock: when keys are looked at, how the
// program ends, and the usage path.
#include <gtest/gtest.h>

#include "tests/support/sign_machine.h"

namespace {

using namespace std::chrono_literals;
using ravik_test::SignMachine;

constexpr auto GLYPH_TIME = 16 * 20000us;  // 16 column steps at the default pause

TEST(Loop, AKeyMidGlyphEndsAfterThatGlyphsLastStepAndPause)
{
    SignMachine m;
    m.type({GLYPH_TIME + 5 * 20000us, {'a'}});  // during the second glyph
    EXPECT_EQ(m.run({"\x82\xA0\x82\xA2\x82\xA4"}), 0);
    EXPECT_EQ(m.clock().now(), 2 * GLYPH_TIME);
    EXPECT_EQ(m.pc().video_mode(), 0x03);
    EXPECT_TRUE(m.presenter_restored());
}

TEST(Loop, TheTextStartsAgainAfterItsLastGlyph)
{
    SignMachine m;
    m.type({3 * GLYPH_TIME - 1us, {'a'}});
    EXPECT_EQ(m.run({"\x82\xA0\x82\xA2"}), 0);
    EXPECT_EQ(m.clock().now(), 3 * GLYPH_TIME);
    EXPECT_EQ(m.font_requests().size(), 2u);  // fetched once, before the loop
}

TEST(Loop, AnExtendedKeyEndsOneGlyphLater)
{
    SignMachine m;
    m.type({0us, {0x00, 0x48}});  // Up arrow
    EXPECT_EQ(m.run({"\x82\xA0"}), 0);
    EXPECT_EQ(m.clock().now(), 2 * GLYPH_TIME);
}

TEST(Loop, AnEmptyTextStillEndsOnAKeyWithoutSpinning)
{
    SignMachine m;
    m.type({1s, {'a'}});
    EXPECT_EQ(m.run({""}), 0);
    EXPECT_GE(m.clock().now(), 1s);
    EXPECT_LT(m.clock().now(), 1s + 50ms);
    EXPECT_LT(m.pauses(), 200);  // a pause between polls, not a busy loop
    EXPECT_EQ(m.pc().video_mode(), 0x03);
}

TEST(Usage, FiveLinesInCodePage932WithCrLf)
{
    SignMachine m;
    EXPECT_EQ(m.run({}), 0);
    std::string out = m.standard_output();
    EXPECT_EQ(out.substr(0, 31), "Ravikon for DOS/V version1.00\r\n");
    EXPECT_NE(out.find("\r\n\x8E\x67\x97\x70\x96\x40\x81\x46ravik <\x95\xB6\x8E\x9A\x97\xF1> [option]\r\n"),
              std::string::npos);
    EXPECT_NE(out.find("\r\n\x81\x73\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93\x81\x74\r\n"), std::string::npos);
    EXPECT_TRUE(out.ends_with("\r\n\x81\x40\x81\x40/w : \x83\x58\x83\x73\x81\x5B\x83\x68\x92\xB2\x90\xAE\x81\x69"
                              "0\x81\x60"
                              "4294967296\x81\x43\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67\x82\xCD"
                              "20000)\r\n"));
    int lines = 0;
    for (std::size_t at = 0; (at = out.find("\r\n", at)) != std::string::npos; at += 2) {
        ++lines;
    }
    EXPECT_EQ(lines, 5);
    EXPECT_EQ(m.presenters_attached(), 0);  // no screen touched
}

}  // namespace
