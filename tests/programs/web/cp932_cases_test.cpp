// The page's CP932 conversions, where they matter most: what the Linux
// program gives in a UTF-8 locale, from the tables inside the module.
#include <gtest/gtest.h>

#include <string>

#include "programs/web/page_data.h"

namespace {

// Checks fixed strings through the page's CP932 table in both directions, each test feeding its
// own rows to one conversion and comparing whole strings. A row's input is UTF-8 in the first test
// and CP932 in the second.
struct Conversion {
    std::string input;
    std::string expected;
    const char* what;
};

// Invalid UTF-8 passes byte for byte, while a valid character without a CP932 form becomes 81 AC.
TEST(PageCp932, FromUtf8ConvertsReplacesAndPasses)
{
    // Literals are split before "b" because a hex escape would take it as another digit.
    const Conversion cases[] = {
        {"ABC xyz 09 \\~@", "ABC xyz 09 \\~@", "ASCII, backslash and tilde included"},
        {"\u96FB\u5149\u63B2\u793A\u677F", "\x93\x64\x8C\xF5\x8C\x66\x8E\xA6\x94\xC2", "kanji"},
        {"\u2460", "\x87\x40", "circled one, NEC row 13"},
        {"\u7E8A", "\xFA\x5C", "IBM kanji"},
        {"\u2170", "\xFA\x40", "small roman one: IBM's, not NEC's selected copy"},
        {"\uFF71", "\xB1", "half-width katakana"},
        {"\u301C\uFF5E", "\x81\x60\x81\x60", "wave dash and fullwidth tilde"},
        {"\u00A5\u203E", "\x5C\x7E", "yen sign and overline, one way"},
        {"a\U0001F600b",
         "a\x81\xAC"
         "b",
         "no CP932 form"},
        {"a\U000E0041b", "ab", "a tag character, which glibc drops"},
        {"\x82\xA0", "\x82\xA0", "CP932 bytes are no UTF-8"},
        {"\xED\xA0\x80", "\xED\xA0\x80", "a surrogate"},
        {"\xC0\xAF", "\xC0\xAF", "an overlong slash"},
        {"\u3042\xE3\x81", "\x82\xA0\xE3\x81", "text cut inside a character"},
        {"", "", "empty"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(web::cp932().from_utf8(c.input), c.expected) << c.what;
    }
}

// The two directions are no inverses: U+7E8A encodes to FA 5C, yet ED 40 also decodes to it.
TEST(PageCp932, ToUtf8ShowsWhatAUtf8TerminalShows)
{
    // A lead byte without a valid pair is replaced alone, and the next byte is read afresh: 85 40
    // gives U+FFFD, then "@", and 82 before CR LF leaves the line end whole.
    const Conversion cases[] = {
        {"\x8E\x67\x97\x70\x96\x40\x81\x46ravik <\x95\xB6\x8E\x9A\x97\xF1>\r\n",
         "\u4F7F\u7528\u6CD5\uFF1Aravik <\u6587\u5B57\u5217>\r\n", "a usage line"},
        {"\\~\x81\x60\x87\x40\xED\x40", "\\~\uFF5E\u2460\u7E8A", "ASCII stays, wave dash, NEC, NEC's IBM copy"},
        {"a\x80"
         "b\xFD",
         "a\uFFFD"
         "b\uFFFD",
         "bytes that are no CP932"},
        {"\x82\r\n", "\uFFFD\r\n", "a lead byte before CR LF"},
        {"\x85\x40", "\uFFFD@", "a pair CP932 leaves empty"},
        {"\x82\xA0\x82", "\u3042\uFFFD", "a lead byte at the end"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(web::cp932().to_utf8(c.input), c.expected) << c.what;
    }
}

}  // namespace
