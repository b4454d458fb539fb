// The page's CP932 tables against the conversion they were written from:
// glibc iconv, as the Linux program converts its command line.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pc/text/cp932.h"
#include "programs/web/page_data.h"

namespace {

using pc::text::Cp932Table;

std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    } else {
        out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

// Every character of Unicode, a block at a time, so that a difference
// names its block.
TEST(Cp932TableAgainstIconv, EncodesEveryCharacterAsGlibcDoes)
{
    constexpr char32_t BLOCK = 0x400;
    for (char32_t first = 0; first <= 0x10FFFF; first += BLOCK) {
        std::string text;
        for (char32_t c = first; c < first + BLOCK; ++c) {
            if (c != 0 && (c < 0xD800 || c > 0xDFFF)) {
                text += utf8(c);
            }
        }
        ASSERT_EQ(web::cp932().from_utf8(text), pc::text::utf8_to_cp932(text))
            << "block of U+" << std::hex << std::uint32_t{first};
    }
}

// Bytes that are no UTF-8 pass one at a time, where glibc's decoder stops.
TEST(Cp932TableAgainstIconv, PassesInvalidUtf8AsGlibcDoes)
{
    const std::string cases[] = {
        "\xC0\xAF",
        "\xC1\xBF",
        "\xE0\x80\xAF",
        "\xE0\x9F\xBF",
        "\xF0\x80\x80\xAF",
        "\xF0\x8F\xBF\xBF",
        "\xED\xA0\x80",
        "\xED\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\xFC\x84\x80\x80\x80\x80",
        "\xFE",
        "\xFF",
        "\x80",
        "\xBF",
        "\xE3\x81",
        "\xE3\x81"
        "A",
        "\xF0\x9F\x98",
        "\xC3",
        "a\xE3\x81\x82\xE3",
        "\xEF\xBB\xBF"
        "A",
        "\xEF\xBF\xBE",
        "\xF4\x8F\xBF\xBF",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(web::cp932().from_utf8(text), pc::text::utf8_to_cp932(text)) << testing::PrintToString(text);
    }
    // Short strings of lead, continuation and other bytes, mixed.
    std::mt19937 random(932);
    const unsigned char alphabet[] = {0x41, 0x80, 0x81, 0x9F, 0xA0, 0xBF, 0xC2, 0xC3, 0xDF, 0xE0,
                                      0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x82, 0xA0, 0x8F};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
    std::uniform_int_distribution<int> length(1, 8);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            text.push_back(static_cast<char>(alphabet[pick(random)]));
        }
        ASSERT_EQ(web::cp932().from_utf8(text), pc::text::utf8_to_cp932(text)) << testing::PrintToString(text);
    }
}

// As a number, which a failing assertion can print.
std::optional<std::uint32_t> number(std::optional<char32_t> c)
{
    return c ? std::optional<std::uint32_t>(*c) : std::nullopt;
}

TEST(Cp932TableAgainstIconv, DecodesEveryCodeAsGlibcDoes)
{
    pc::text::Cp932Decoder decoder;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const auto c = static_cast<std::uint16_t>(code);
        ASSERT_EQ(number(web::cp932().decode_pair(c)), number(decoder.decode(c))) << std::hex << code;
    }
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::optional<char32_t> table = web::cp932().decode_byte(static_cast<std::uint8_t>(byte));
        const std::string glibc = pc::text::cp932_to_charset(one, "UTF-8");
        // glibc passes a byte that is no character as it is.
        EXPECT_EQ(table ? utf8(*table) : one, glibc) << std::hex << byte;
    }
}

}  // namespace
