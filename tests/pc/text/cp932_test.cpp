// CP932 against UTF-8, the locale's charset and others, through iconv.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "pc/text/cp932.h"

namespace pc::text {
namespace {

// Checks conversions between CP932 and other charsets by comparing whole byte strings. A character
// with no form in the target becomes a replacement, while a byte that does not decode passes
// through unchanged and conversion goes on after it. Tables of input, expected output and a label
// drive most checks, and the label names the failing row. The locale tests also set the
// process-wide C locale before converting, because argument, terminal and typed text are treated
// differently under it.
struct Conversion {
    std::string input;
    std::string expected;
    const char* what;
};

TEST(Utf8ToCp932, ConvertsReplacesAndPasses)
{
    // An expected string is split in two where a hex escape is followed by a letter such as b,
    // since the escape would otherwise take that letter as another hex digit. A character without
    // a CP932 form turns into the two bytes 81 AC.
    const Conversion cases[] = {
        {"ABC xyz 09 \\~@", "ABC xyz 09 \\~@", "ASCII, backslash and tilde included"},
        {"\u3042\u6F22\u5B57", "\x82\xA0\x8A\xBF\x8E\x9A", "kana and kanji"},
        {"\u2460", "\x87\x40", "circled one, NEC row 13"},
        {"\u7E8A", "\xFA\x5C", "IBM kanji"},
        {"\uFF71", "\xB1", "half-width katakana"},
        {"\u301C\uFF5E", "\x81\x60\x81\x60", "wave dash and fullwidth tilde"},
        {"a\U0001F600b",
         "a\x81\xAC"
         "b",
         "no CP932 form"},
        {"\x82\xA0", "\x82\xA0", "CP932 bytes are no UTF-8"},
        {"a\xFF\u3042", "a\xFF\x82\xA0", "an invalid byte among characters"},
        {"\u3042\xE3\x81", "\x82\xA0\xE3\x81", "text cut inside a character"},
        {"", "", "empty"},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(utf8_to_cp932(c.input), c.expected) << c.what;
    }
}

TEST(Cp932ToCharset, ConvertsReplacesAndPasses)
{
    struct Case {
        const char* charset;
        std::string input;
        std::string expected;
        const char* what;
    };
    // A lone lead byte must not swallow what follows: 82 before CR LF comes out as 82 CR LF, so
    // the line end survives. ISO-2022-JP carries shift state, so the expected text has an escape
    // into the kanji set before 24 22 and one back to ASCII before the A.
    const Case cases[] = {
        {"UTF-8", "\x8E\x67\x82\xA2\x95\xFB: ravik \x83\x65\x83\x4C\x83\x58\x83\x67 [/w\x94\xF7\x95\x62]\r\n",
         "\u4F7F\u3044\u65B9: ravik \u30C6\u30AD\u30B9\u30C8 [/w\u5FAE\u79D2]\r\n", "usage-like text"},
        {"UTF-8", "\\~\x81\x60\x87\x40", "\\~\uFF5E\u2460", "ASCII stays, wave dash, NEC"},
        {"UTF-8",
         "a\x80"
         "b\xFD",
         "a\x80"
         "b\xFD",
         "bytes that are no CP932"},
        {"UTF-8", "\x82\r\n", "\x82\r\n", "a lead byte before CR LF"},
        {"UTF-8", "\x82\xA0\x82", "\u3042\x82", "a lead byte at the end"},
        {"ISO-8859-1", "caf\x82\xA0!", "caf?!", "no form in the target"},
        {"ISO-2022-JP",
         "\x82\xA0"
         "A",
         "\x1B$B\x24\x22\x1B(BA", "stateful target"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp932_to_charset(c.input, c.charset), c.expected) << c.what;
    }
}

TEST(CharsetToCp932, PassesEachInvalidByteAndConvertsTheRest)
{
    // A4 A2 and A4 A4 are two kana in EUC-JP and become 82 A0 and 82 A2. The FF between them
    // stays, and decoding must pick up again right at the next byte.
    EXPECT_EQ(charset_to_cp932("\xA4\xA2\xFF\xA4\xA4", "EUC-JP"), "\x82\xA0\xFF\x82\xA2");
}

// setlocale acts on the whole process, so the locale goes back to "C" after each test of this
// fixture to keep one test from steering the next.
class LocaleTest : public ::testing::Test {
protected:
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    // A failed ASSERT returns from this helper alone. The calling test records the failure and
    // runs on in the locale it had before.
    static void use(const char* locale) { ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale; }
};

// The command line and the terminal speak UTF-8 both in a UTF-8 locale and
// in the C locale, whose charset is plain ASCII.
TEST_F(LocaleTest, ArgumentsAndTerminalTextAreUtf8InTheCLocaleToo)
{
    const Conversion arguments[] = {
        {"Hello World!", "Hello World!", "ASCII"},
        {"\u30C6\u30B9\u30C8", "\x83\x65\x83\x58\x83\x67", "katakana"},
        {"\uFF76\uFF80", "\xB6\xC0", "half-width katakana"},
        {"\u96FB\xFF", "\x93\x64\xFF", "an invalid byte after a kanji"},
        {"\xFF"
         "a\u3042\xE3\x81",
         "\xFF"
         "a\x82\xA0\xE3\x81",
         "invalid bytes around and a cut character"},
        {"\x82\xA0\x83\x65", "\x82\xA0\x83\x65", "CP932 bytes from a script are no UTF-8"},
        {"\u3042\U0001F600", "\x82\xA0\x81\xAC", "no CP932 form"},
    };
    for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
        use(locale);
        SCOPED_TRACE(locale);
        EXPECT_FALSE(locale_is_cp932());
        for (const Conversion& c : arguments) {
            EXPECT_EQ(argument_to_cp932(c.input), c.expected) << c.what;
        }
        EXPECT_EQ(cp932_to_terminal("\x8E\x67\x97\x70\x96\x40\r\n\xFF"), "\u4F7F\u7528\u6CD5\r\n\xFF");
    }
}

TEST_F(LocaleTest, TypedTextIsTheLocalesAndBytesInTheCLocale)
{
    use("C.UTF-8");
    EXPECT_FALSE(locale_is_c());
    EXPECT_EQ(locale_to_cp932("\u3042\xFF"), "\x82\xA0\xFF");
    use("C");
    EXPECT_TRUE(locale_is_c());
    // These three bytes were one kana under UTF-8, but in the C locale typed text keeps its bytes.
    EXPECT_EQ(locale_to_cp932("\xE3\x81\x82"), "\xE3\x81\x82");
}

TEST(Cp932Decoder, DecodesOneDoubleByteCode)
{
    struct Case {
        std::uint16_t code;
        std::optional<char32_t> expected;
    };
    // ED40 decodes to the same kanji that the encoder test above writes as FA5C, so decoding a
    // code and encoding it again need not give the code back. An unassigned code, a bad trail byte
    // and a pair of single-byte characters give nullopt.
    const Case cases[] = {
        {0x82A0, U'\u3042'},    {0x8160, U'\uFF5E'},    {0x815F, U'\uFF3C'},    {0x8740, U'\u2460'},
        {0xED40, U'\u7E8A'},    {0xFA40, U'\u2170'},    {0xF040, U'\uE000'},     // user area: private use
        {0x8540, std::nullopt}, {0x81AD, std::nullopt}, {0x4142, std::nullopt},  // two single bytes
        {0x8100, std::nullopt}, {0xB1B1, std::nullopt},
    };
    Cp932Decoder decoder;
    for (const Case& c : cases) {
        EXPECT_EQ(decoder.decode(c.code), c.expected) << std::hex << c.code;
    }
}

}  // namespace
}  // namespace pc::text
